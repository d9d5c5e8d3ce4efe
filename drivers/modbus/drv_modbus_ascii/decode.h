// Tag values of the ASCII driver from the data that came off the wire: a block member from
// its bytes in the block, a string or an array from its own reply.
#pragma once

#include <span>

#include "platform/win/types.h"

class CScanTag;

namespace nx::modbus_ascii {

// A scalar block member's value from its block's data; false when it has none.
bool DecodeFromBlock(CScanTag& member);
// A string tag read on its own: the text of the reply's data.
void DecodeString(CScanTag& record, std::span<const BYTE> data);
// An array tag's elements from the reply's data; false when the data does not fill it.
bool DecodeArrayData(CScanTag& record, std::span<const BYTE> data);

}  // namespace nx::modbus_ascii
