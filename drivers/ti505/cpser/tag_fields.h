// The 505 serial driver's fields of a scan tag record: the tag's memory type, number and bit,
// and its place in the read blocks. A block holds a fixed number of elements of one family of
// memory types, aligned on that number within its page (a drum preset's block is one drum's
// steps 1-8 or 9-16); its key is the page and the absolute address of its first element, with
// the family and the device above them.
#pragma once

#include <cstdint>

#include "drivers/protocols/ti505/placement.h"
#include "drivers/ti505/cpser/addresses.h"

class CScanTag;

namespace nx::ti505 {

struct Ti505SerialTagFields {
  std::uint32_t number = 0;      // as typed; a drum preset's drum
  std::uint32_t blockFirst = 0;  // the number of the first element of the tag's block
  std::uint16_t mask = 0;        // of a bit of a word or a discrete point; 0 for a whole value
  std::uint8_t area = 0;
  std::uint8_t stepPlusOne = 0;  // of a drum preset (0: none)

  Area AreaOf() const { return static_cast<Area>(area); }
  int Step() const { return stepPlusOne - 1; }
};

// Bytes a block buffer holds: the largest block (32 words, 16 timers).
inline constexpr int kBlockBufferBytes = 64;

// The block key of a block of the area whose first element is `first` (a drum preset: the
// drum, and `secondHalf` for steps 9-16).
DWORD SerialBlockKey(int driverNumber, Area area, std::uint32_t first, bool secondHalf = false);

// Fills the record's driver area, bit mask and block fields; arrays are read on their own.
void PlaceTag(CScanTag& record, const _tag505SERADDRESS& address, Framing framing, int driverNumber);

const Ti505SerialTagFields& FieldsOf(const CScanTag& record);

}  // namespace nx::ti505
