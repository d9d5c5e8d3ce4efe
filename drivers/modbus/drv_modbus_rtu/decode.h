// Read data into tag values: a block member's value from its block's data, and the data of an
// answer into the record that asked for it (a block's buffer, an array's elements, a string).
#pragma once

#include <span>

#include "platform/win/types.h"

class CScanTag;

namespace nx::modbus_rtu {

// The value of a block member from its block's data; false when it has none or the type is
// not one a block holds. A write-only member keeps the value last written.
bool ModbusDecodeTagValue(CScanTag& member);

// Copies answer data into the record's data: bytes as they came for register blocks (at most
// the record's size), coils from the record's first coil on. False when the record has no data.
bool CopyToTagData(CScanTag& record, std::span<const BYTE> data);
bool CopyBitsToTagData(CScanTag& record, std::span<const BYTE> data);

// An array tag's elements from the answer's data.
bool DecodeArrayData(CScanTag& record, std::span<const BYTE> data);

// An "H"/"L" string tag's text from the answer's data.
void DecodeStringData(CScanTag& record, std::span<const BYTE> data);

}  // namespace nx::modbus_rtu
