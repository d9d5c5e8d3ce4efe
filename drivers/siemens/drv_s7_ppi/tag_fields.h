// The PPI driver's fields of a scan tag record: what the address check gave, and the tag's
// place in the read blocks. Timers and high-speed counters keep 4 bytes per element, 16 to a
// block; counters and the timers' and counters' status bits 2 bytes per element, 16 to a
// block (the status in blocks of their own); every other area blocks of 64 bytes. Strings and
// arrays are read on their own.
#pragma once

#include <cstdint>

#include "drivers/siemens/drv_s7_ppi/addresses.h"

class CScanTag;

namespace nx::s7ppi {

struct PpiTagFields {
  PpiArea area = PpiArea::V;
  bool status = false;       // a timer's or counter's status bit
  bool written = false;      // an analog output written since the tag was placed
  std::int8_t bit = -1;      // bit number; -1 none (a string's length is its data size - 1)
  std::uint16_t number = 0;  // byte, or element of T, C and HC
};

// The bytes of a block buffer: the largest block.
inline constexpr int kBlockBufferBytes = 64;

// Fills the record's driver area, bit mask and block fields.
void PlaceTag(CScanTag& record, const PpiAddress& address, int driverNumber);

PpiTagFields& FieldsOf(CScanTag& record);
const PpiTagFields& FieldsOf(const CScanTag& record);

// The bytes one element of the area takes in a block (1 for byte-addressed areas).
std::uint32_t UnitBytes(PpiArea area, bool status);

}  // namespace nx::s7ppi
