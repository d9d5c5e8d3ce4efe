// The card driver's PCCC frames: the request bytes of a scan tag with the card's 4-byte link
// header (destination, 0x05, the card station, 0) in front of CMD, and the check of the reply
// the card gives back (the same link header, CMD, STS, TNS, then EXT STS or the data), with
// strings and arrays converted. Pure code over the scan tag's fields.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "drivers/ab_pccc/cardnet/models.h"
#include "drivers/ab_pccc/cardnet/tag_fields.h"
#include "drivers/ab_pccc/common/scan_tag_address.h"
#include "drivers/protocols/pccc/tag_messages.h"

class CScanTag;

namespace nx::cardnet {

inline constexpr int kErrorNoReply = 0;
inline constexpr int kErrorFrame = 1;
inline constexpr int kErrorStatus = 2;

// The scan tag's card fields.
const TagFields& CardFields(const CScanTag& tag);
using ab_pccc::IsArrayType;
using ab_pccc::OwnRead;
// The tag's fields as the PCCC library's messages take them, and the card driver's dialect.
pccc::PcccAddress CardAddress(const CScanTag& tag);
pccc::PcccDialect CardDialect(const TagFields& fields);

// The channel's last failure: none or no reply (0), a frame error (1) or a status (2).
struct CardLastError {
  int kind = 0;
  std::uint16_t sts = 0;
  std::uint16_t extSts = 0;
};

// The address of a request as the failure messages give it: file letters, file number and
// element text.
struct CardAddressParts {
  std::u16string letters;
  int fileNumber = 0;
  std::u16string element;
  std::u16string Text() const;  // "N7:0"
};

// The request bytes for a scan tag (link header, CMD, STS, TNS, FNC, ...), or empty.
std::vector<std::uint8_t> BuildCardFrame(const CScanTag& tag, std::uint8_t destination, std::uint8_t station,
                                         std::uint16_t tns);
// The file letters, the file number and the element of the request.
CardAddressParts CardAddressOf(const CScanTag& tag);

// The data bytes a reply to the tag's request carries (0 for a write).
std::size_t ExpectedReplyBytes(const CScanTag& tag);

struct CardReplyCheck {
  bool good = false;
  bool late = false;  // the reply carries an older TNS: another reply may follow
  CardLastError error;
  std::vector<std::uint8_t> data;  // good: the data as the tag stores it
};

// The reply to the tag's request sent with `tns`, `counter` being the last TNS sent.
CardReplyCheck CheckCardReply(const CScanTag& tag, std::span<const std::uint8_t> reply, std::uint16_t tns,
                              std::uint16_t counter);

}  // namespace nx::cardnet
