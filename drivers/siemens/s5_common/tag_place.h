// Where an S5 driver's tag sits: the checked address kept in the record's driver fields (area,
// format, data block, number, block place, bit or string length, mask, array shape) and the
// record's block fields. Tags of one area, data block and block stretch share a block; arrays
// and strings are read on their own.
#pragma once

#include <cstdint>

#include "drivers/siemens/s5_common/s5_addresses.h"

class CScanTag;

namespace nx::s5 {

// The address as a driver's tag fields keep it.
struct S5PlacedAddress {
  std::uint8_t area = 0;
  std::uint8_t format = 0;
  std::uint8_t dataBlock = 0;
  std::uint8_t bit = 0;
  std::uint16_t number = 0;
  std::uint16_t mask = 0;
  std::uint16_t blockIndex = 0;
  std::uint16_t offset = 0;
  std::uint16_t rows = 0;
  std::uint16_t columns = 0;
  std::uint32_t arrayBytes = 0;
  std::uint8_t array = 0;
};

// Fills the record's size, mask and block fields from the checked address (keyed by the
// device's driver number) and gives what the driver's fields keep of it.
S5PlacedAddress PlaceS5Tag(CScanTag& record, const S5Address& address, int driverNumber);

// The address the fields hold (a block record's offset is its first member's).
S5Address S5AddressOf(const S5PlacedAddress& placed, const CScanTag& record);

// Read on its own: arrays and strings.
bool ReadAlone(const S5PlacedAddress& placed, const CScanTag& record);

}  // namespace nx::s5
