// Runs of Boolean values a tag writes or reads at once: the elements of a BOOL array, which
// the controller keeps in 32-bit words, or bits of one integer. The layout says where the run
// starts and how far it is padded; the packers turn the tag's Boolean values into the words
// of a write or the two masks of a read-modify-write.
#pragma once

#include <cstdint>
#include <vector>

namespace nx::cipnet {

struct BoolArrayLayout {
  bool valid = false;
  bool boolArray = false;     // elements of a BOOL array, not bits of an integer
  std::uint32_t count = 0;    // Boolean elements
  std::uint32_t start = 0;    // bit of the first element in the first word (or integer)
  std::uint32_t padding = 0;  // bits after the run up to the next word (or byte) boundary

  std::uint32_t Bytes() const { return (count + start + padding) / 8; }
  // Words a write of the run sends: one integer for bits of an integer.
  std::uint32_t WordCount() const;
};

// The layout of a Boolean Array tag of `dataSize` bytes (two per element) whose first bit is
// `bitNumber`; invalid for a tag of any other type.
BoolArrayLayout BoolArrayLayoutOf(int dataType, std::uint32_t dataSize, std::uint32_t bitNumber, bool boolArray);

// The run's bytes: bit start + i set for every true element, the padding clear.
std::vector<std::uint8_t> PackBoolArray(const BoolArrayLayout& layout, const std::vector<bool>& values);

// The OR mask (bit start + i set for every true element) and the AND mask (1 outside the run,
// the element's value inside) of a read-modify-write, each of Bytes() bytes; both empty when
// the run spans more than 4 bytes.
struct BoolMasks {
  std::vector<std::uint8_t> orMask;
  std::vector<std::uint8_t> andMask;
};
BoolMasks PackBoolMasks(const BoolArrayLayout& layout, const std::vector<bool>& values);

}  // namespace nx::cipnet
