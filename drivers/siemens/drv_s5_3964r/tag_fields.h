// The 3964R driver's fields of a scan tag record: the checked S5 address as the telegrams need
// it (s5_common/tag_place.h) and the word a bit or byte write leaves in the tag's data once the
// controller took it. Tags of one area, data block and 64-word (timers and counters 32, bytes
// 128) stretch share a block; arrays and strings are read on their own.
#pragma once

#include <cstdint>

#include "drivers/siemens/s5_common/s5_addresses.h"
#include "drivers/siemens/s5_common/tag_place.h"

class CScanTag;

namespace nx::s5_3964r {

struct S5TagFields {
  s5::S5PlacedAddress placed;
  std::uint8_t writeWordValid = 0;
  std::uint16_t writeWord = 0;  // in wire order
};

// The largest block: 64 data words.
inline constexpr int kBlockBufferBytes = 128;

// Fills the record's driver area and block fields from the checked address.
void PlaceTag(CScanTag& record, const s5::S5Address& address, int driverNumber);

const S5TagFields& FieldsOf(const CScanTag& record);
S5TagFields& MutableFieldsOf(CScanTag& record);

// The address the fields hold, as the value and telegram code takes it (no prefix).
s5::S5Address AddressOf(const CScanTag& record);

// Read on its own: arrays and strings.
bool ReadAlone(const CScanTag& record);

}  // namespace nx::s5_3964r
