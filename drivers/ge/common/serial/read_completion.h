// How the GE serial engines end a good read: the data a controller returned go into the block's
// buffer, the array's elements or the tag's value, and the framework is told; a block's members
// are decoded from the block's data when the framework asks.
#pragma once

#include <cstdint>
#include <span>

class CScanTag;

namespace nx::ge {

// A block (its buffer), an array (its elements) or a single value or string read on its own
// (decoded here); data that do not decode fail the read.
void CompleteGeSerialRead(CScanTag& record, std::span<const std::uint8_t> data);

// drv_DecodeTagValue: a block member from its data in the block.
void DecodeGeSerialMember(CScanTag& record);

}  // namespace nx::ge
