// Reads of array blocks: the request the framework hands out for a block carries a copy of
// its first member's fields, the block handle among them. Everything a block read needs is
// taken from the block through that handle, and a block that went while its request waited
// fails the request instead.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CScanTag;

namespace nx::cipnet {

class TagCompletion;

struct BlockRead {
  std::vector<std::uint8_t> path;  // the array's path and the first element's segment
  std::uint32_t firstElement = 0;  // of a BOOL array: its first bit
  std::uint32_t elementCount = 0;  // of a BOOL array: bits
};

// The read of a block request; nothing when its block is gone.
std::optional<BlockRead> BlockReadOf(const CScanTag& request);
// The read of a block request, or, when its block is gone, the request failed through
// `completion` (without a device error) and nothing.
std::optional<BlockRead> StartBlockRead(CScanTag& request, TagCompletion& completion);

// A block member's address with its last subscript replaced by `index` (0 unless `useIndex`)
// and without a bit suffix: "Arr[1,5].3" and element 240 give "Arr[1,240]". Empty for an
// address without a subscript. The messages about a block name it by this text.
std::u16string ElementAddress(std::u16string_view address, std::uint32_t index, bool useIndex);

}  // namespace nx::cipnet
