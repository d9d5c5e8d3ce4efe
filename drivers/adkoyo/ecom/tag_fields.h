// The Ethernet module driver's fields of a scan tag record: what the address check gave (the
// word address a read or block write starts at, the bit write's bit address, V-memory or a bit
// area, a string's byte order) and the tag's place in the read blocks: 63 words of a V-memory
// segment or 64 words (1024 bits) of a bit area, never mixing areas or devices.
#pragma once

#include <cstdint>

#include "drivers/adkoyo/ecom/addresses.h"

class CScanTag;

namespace nx::ecom {

struct EcomTagFields {
  std::uint16_t areaBase = 0;    // the word address of the area's first word
  std::uint16_t word = 0;        // the tag's own word address
  std::uint16_t bitAddress = 0;  // a bit area's bit, for the bit write command
  std::uint8_t wordMemory = 0;   // V-memory, not a bit area
  std::uint8_t stringMode = 0;   // StringMode
};

// What a block buffer holds: the longest block, 64 words.
inline constexpr int kBlockBufferBytes = 128;

// Fills the record's driver area, bit mask and block fields (arrays and strings are read on
// their own).
void PlaceTag(CScanTag& record, const EcomAddress& address, int driverNumber);

const EcomTagFields& FieldsOf(const CScanTag& record);

}  // namespace nx::ecom
