// The programming-port driver's fields of a scan tag record: the checked S5 address as the
// memory jobs need it (s5_common/tag_place.h) and whether the device's model reaches memory by
// 4-byte addresses. Tags of one area, data block and 128-word (timers and counters 64, bytes 256)
// stretch share a block; strings are read on their own.
#pragma once

#include <cstdint>

#include "drivers/siemens/s5_common/s5_addresses.h"
#include "drivers/siemens/s5_common/tag_place.h"

class CScanTag;

namespace nx::s5_as511 {

struct As511TagFields {
  s5::S5PlacedAddress placed;
  std::uint8_t extended = 0;
};

// The largest block: 128 data words.
inline constexpr int kBlockBufferBytes = 256;

// Fills the record's driver area and block fields from the checked address.
void PlaceTag(CScanTag& record, const s5::S5Address& address, int driverNumber, bool extended);

const As511TagFields& FieldsOf(const CScanTag& record);

// The address the fields hold (a block record's offset is its first member's).
s5::S5Address AddressOf(const CScanTag& record);

}  // namespace nx::s5_as511
