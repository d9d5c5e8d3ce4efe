// The Ethernet PCCC driver's PCCC messages of a scan tag and the check of their replies: the
// read of a block, string or array (0x01 on the PLC-5, 0xA2 on the SLC) and the write of each
// data type, in the PCCC library's message form that the 28-byte encapsulation wraps; and the
// reply's verdict with strings and arrays converted. Pure code over the scan tag's fields.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "drivers/ab_pccc/common/scan_tag_address.h"
#include "drivers/ab_pccc/pcccnet/tag_fields.h"
#include "drivers/protocols/pccc/encapsulation.h"
#include "drivers/protocols/pccc/tag_messages.h"

class CScanTag;

namespace nx::pcccnet {

// The channel's last failure: none or no reply (0), a frame error (1) or a status (2).
inline constexpr int kErrorNoReply = 0;
inline constexpr int kErrorFrame = 1;
inline constexpr int kErrorStatus = 2;

struct EthLastError {
  int kind = kErrorNoReply;
  std::uint16_t sts = 0;
  std::uint16_t extSts = 0;
};

using ab_pccc::IsArrayType;
using ab_pccc::OwnRead;
// The tag's fields as the PCCC library's messages take them, and the model's dialect.
pccc::PcccAddress EthAddress(const CScanTag& tag);
pccc::PcccDialect EthDialect(const TagFields& fields);

// What a transaction does for its tag: reads it, or writes it. An array of bits is written in
// two: its words are read, then written back with its bits changed (`words`).
struct TagRequest {
  bool write = false;
  std::span<const std::uint8_t> words;  // a bit array's write: the words to send
};

// The PCCC message of the tag's request (DST, SRC 0, CMD, STS, TNS, FNC, ...), or empty.
std::vector<std::uint8_t> BuildTagMessage(const CScanTag& tag, const TagRequest& request, std::uint8_t dst,
                                          std::uint16_t tns);

// The data bytes a reply to the tag's request carries (0 for a write).
std::size_t ExpectedReplyBytes(const CScanTag& tag, bool write);

// An array of bits: each element from the words read, a 16-bit 0 or -1; and the words with
// the bits of the elements to write (two bytes each, non-zero for true) changed.
std::vector<std::uint8_t> ExpandBits(const CScanTag& tag, std::span<const std::uint8_t> words);
std::vector<std::uint8_t> WithWrittenBits(const CScanTag& tag, std::span<const std::uint8_t> words,
                                          std::span<const std::uint8_t> elements);

struct EthReplyCheck {
  pccc::encap::ReplyKind kind = pccc::encap::ReplyKind::Frame;
  EthLastError error;
  std::vector<std::uint8_t> data;  // Good: the data as the tag stores it
};

// The reply to the tag's request sent with `tns`, `counter` being the connection's newest TNS;
// an array of bits gets its words as they came.
EthReplyCheck CheckTagReply(const CScanTag& tag, bool write, std::span<const std::uint8_t> reply, std::uint16_t tns,
                            std::uint16_t counter);

// The address of a request as the failure messages give it: file letters, file number and
// element text (octal for PLC-5 I/O; slot.word for SLC I/O, by the device's slots).
struct EthAddressParts {
  std::u16string letters;
  int fileNumber = 0;
  std::u16string element;
};
EthAddressParts AddressPartsOf(const CScanTag& tag);

}  // namespace nx::pcccnet
