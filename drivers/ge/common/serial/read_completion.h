// How the GE serial engines end a good read: the data a controller returned go into the block's
// buffer, the array's elements or the tag's value, and the framework is told; a block's members
// are decoded from the block's data when the framework asks.
#pragma once

#include <cstdint>
#include <span>

class CScanTag;

namespace nx::ge {

// How a protocol makes a value of data read on its own; false when they do not decode.
using ValueDecoder = bool (*)(CScanTag& record, std::span<const std::uint8_t> data);

// A block (its buffer), an array (its elements) or a value read on its own (decoded by
// `decode`); data that do not decode fail the read.
void CompleteSerialRead(CScanTag& record, std::span<const std::uint8_t> data, ValueDecoder decode);

// The SNP and SNPX engines' reads: a string read on its own as its text.
void CompleteGeSerialRead(CScanTag& record, std::span<const std::uint8_t> data);

// drv_DecodeTagValue: a block member from its data in the block.
void DecodeGeSerialMember(CScanTag& record);

}  // namespace nx::ge
