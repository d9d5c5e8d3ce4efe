// Tag values from Modbus read data: a read reply's data into the record it answers (a block's
// buffer, an array's elements or a single tag's value), and a block member's value from its
// block's buffer.
#pragma once

#include <cstdint>
#include <span>

#include "drivers/protocols/modbus/words.h"

class CScanTag;

namespace nx::modbus_tcp {

modbus::WordOrder OrderOf(const CScanTag& record);

// Stores the reply data of a read of `record`; false when the data cannot be placed.
bool StoreReadData(CScanTag& record, std::span<const std::uint8_t> data);

// Decodes a block member's value out of its block's buffer into its value.
void DecodeTagValue(CScanTag& record);

}  // namespace nx::modbus_tcp
