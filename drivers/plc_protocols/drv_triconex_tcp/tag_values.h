// A Triconex tag's value in its scan tag: the elements a read gave stored as the tag's value (a
// scalar, or an array of rows by columns), and the elements of a write taken from it (a
// Boolean 0 or 1, a Float its bits, any other type its bits cut to the type's width).
#pragma once

#include <cstdint>
#include <vector>

class CScanTag;

namespace nx::triconex {

// False when the elements do not fill the tag's value.
bool StoreElements(CScanTag& record, const std::vector<std::uint32_t>& elements);
std::vector<std::uint32_t> ElementsOf(CScanTag& record);

}  // namespace nx::triconex
