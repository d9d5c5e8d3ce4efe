#include "drivers/ab_pccc/cipnet/tags/bool_arrays.h"

#include "common/values/datatype.h"

namespace nx::cipnet {
namespace {

constexpr std::uint32_t kWordBits = 32;
constexpr std::uint32_t kMaxMaskBytes = 4;

void SetBit(std::vector<std::uint8_t>& bytes, std::uint32_t bit, bool on) {
  const auto mask = static_cast<std::uint8_t>(1u << (bit % 8));
  if (on) {
    bytes[bit / 8] |= mask;
  } else {
    bytes[bit / 8] &= static_cast<std::uint8_t>(~mask);
  }
}

}  // namespace

std::uint32_t BoolArrayLayout::WordCount() const {
  if (!boolArray) return 1;
  return (start + count - 1) / kWordBits + 1;
}

BoolArrayLayout BoolArrayLayoutOf(int dataType, std::uint32_t dataSize, std::uint32_t bitNumber, bool boolArray) {
  BoolArrayLayout layout;
  if (dataType != DATATYPE_BOOLEAN_ARRAY) return layout;
  layout.boolArray = boolArray;
  layout.count = dataSize / 2;
  layout.start = boolArray ? bitNumber % kWordBits : bitNumber;
  const std::uint32_t bits = layout.count + layout.start;
  const std::uint32_t unit = boolArray ? kWordBits : 8;
  layout.padding = (unit - bits % unit) % unit;
  if (!boolArray && (bits + layout.padding) / 8 == 3) layout.padding += 8;  // 3 bytes go as 4
  layout.valid = layout.count > 0 && (bits + layout.padding) % unit == 0;
  return layout;
}

std::vector<std::uint8_t> PackBoolArray(const BoolArrayLayout& layout, const std::vector<bool>& values) {
  std::vector<std::uint8_t> bytes(layout.Bytes(), 0);
  for (std::uint32_t i = 0; i < layout.count && i < values.size(); ++i) {
    if (values[i]) SetBit(bytes, layout.start + i, true);
  }
  return bytes;
}

BoolMasks PackBoolMasks(const BoolArrayLayout& layout, const std::vector<bool>& values) {
  if (layout.Bytes() > kMaxMaskBytes) return {};
  BoolMasks masks{PackBoolArray(layout, values), std::vector<std::uint8_t>(layout.Bytes(), 0xFF)};
  for (std::uint32_t i = 0; i < layout.count; ++i)
    SetBit(masks.andMask, layout.start + i, i < values.size() && values[i]);
  return masks;
}

}  // namespace nx::cipnet
