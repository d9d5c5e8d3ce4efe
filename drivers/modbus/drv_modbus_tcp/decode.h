// Tag values from Modbus read data: a read reply's data into the record it answers (a block's
// buffer, an array's elements or a single tag's value), and a tag's value from its data.
#pragma once

#include <cstdint>
#include <span>

#include "drivers/protocols/modbus/words.h"
#include "platform/win/types.h"

class CScanTag;

namespace nx::modbus_tcp {

modbus::WordOrder OrderOf(const CScanTag& record);

// Stores the reply data of a read of `record`; false when the data cannot be placed.
// `storage` is what the framework keeps for the record's data (a block's buffer, an array's
// elements); null for a single tag.
bool StoreReadData(CScanTag& record, std::span<const std::uint8_t> data, BYTE* storage);

// A tag's value from its data: `data` starts at the tag's register, or at the byte holding its
// coil as bit `coilBit`. False when the data does not hold a value of the tag's type.
bool DecodeValue(CScanTag& record, std::span<const std::uint8_t> data, unsigned coilBit);

}  // namespace nx::modbus_tcp
