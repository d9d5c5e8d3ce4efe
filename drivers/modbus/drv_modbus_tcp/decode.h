// Tag values from Modbus read data: a read reply's data into the record it answers (a block's
// buffer, an array's elements or a single tag's value), and a block member's value from its
// block's buffer.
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

// Decodes a block member's value out of its block's buffer (`blockData`, the member's data as
// the framework hands it out) into its value.
void DecodeTagValue(CScanTag& record, const BYTE* blockData);

}  // namespace nx::modbus_tcp
