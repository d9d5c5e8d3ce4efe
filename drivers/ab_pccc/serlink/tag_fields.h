// The serial driver's fields of a scan tag record, kept in the record's driver area: the parts
// of the checked address that the requests, the decoding and the messages need, and the tag's
// read block.
#pragma once

#include <cstdint>

#include "drivers/ab_pccc/common/read_failure_log.h"
#include "drivers/protocols/pccc/address.h"

class CScanTag;

namespace nx::serlink {

struct Df1TagFields {
  std::uint8_t model = 0;
  std::uint8_t isFunctionFile = 0;
  std::uint8_t keepWrittenString = 0;  // bit 0: the ST address carried W; bit 1: read once
  std::uint16_t fileTypeCode = 0;
  std::uint16_t fileNumber = 0;
  std::uint16_t element = 0;
  std::uint16_t blockStart = 0;
  std::uint16_t bitMask = 0;
  std::uint16_t subElementOffset = 0;
  std::uint16_t readSize = 0;
  std::uint16_t oddLength = 0;
  std::uint16_t functionFileInstance = 0;
  std::uint16_t elementCount = 0;
  std::uint32_t subElementName = 0;  // the member's letters (RTC:0._SET)
  // The read failure logged last (a Df1Failure and its status bytes) since the last good read.
  ab_pccc::ReadFailureLog readFailure;
};

// The bits of keepWrittenString.
inline constexpr std::uint8_t kStringWritten = 0x01;  // the ST address carried W
inline constexpr std::uint8_t kStringRead = 0x02;     // and the string has been read once
inline constexpr std::uint8_t kStringKept = kStringWritten | kStringRead;

// The largest read a tag or block makes: a 236-character A-file string and its odd start and
// length bytes. Every read block fits it.
inline constexpr int kBlockBufferBytes = 238;

// Fills the record's driver area and places the tag: in its read block, or read on its own
// (strings and arrays).
void PlaceTag(CScanTag& record, const pccc::PcccAddress& address, int driverNumber);

const Df1TagFields& FieldsOf(const CScanTag& record);
Df1TagFields& MutableFieldsOf(CScanTag& record);

// The address the requests and decoding work on, rebuilt from the driver area.
pccc::PcccAddress AddressOf(const CScanTag& record);

// Strings and arrays are read on their own; other tags through their read block.
bool ReadsOnItsOwn(const CScanTag& record);

}  // namespace nx::serlink
