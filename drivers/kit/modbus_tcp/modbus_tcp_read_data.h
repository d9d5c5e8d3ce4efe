// The data of a Modbus read reply stored where the framework keeps a record's data: an array's
// elements, decoded in the record's word order, or a block's buffer, as the device sent it (a
// coil block's bits from the record's first bit on).
#pragma once

#include <cstdint>
#include <span>

#include "platform/win/types.h"

class CScanTag;

namespace nx::modbus {

// `storage` is the record's data (FwGetTagData). False when there is none, or the data is
// shorter than the record; a tag on its own is the driver's to decode.
bool StoreArrayOrBlock(CScanTag& record, std::span<const std::uint8_t> data, BYTE* storage);

}  // namespace nx::modbus
