// A block member's share of a reply stored where the framework keeps its record's data
// (FwGetTagData), as the device sent it: packed bits from the record's first bit on, or the
// record's bytes.
#pragma once

#include <cstddef>
#include <span>

#include "platform/win/types.h"

class CScanTag;

namespace nx::kit {

// `count` packed bits from the first bit of `data` (no more than `data` holds) into the
// record's data from bit `firstBit` of its first byte. False when the record has no data.
bool StoreTagBits(CScanTag& record, std::span<const BYTE> data, std::size_t firstBit, std::size_t count);

// The first bytes of `data`, as many as the record's size and `data` hold. False when the
// record has no data.
bool StoreTagBytes(CScanTag& record, std::span<const BYTE> data);

}  // namespace nx::kit
