#include "drivers/ti505/common/addressing/bit_masks.h"

namespace nx::ti505 {

std::uint32_t OrderedBitMask(int offset, bool lsbFirst, int wordBits) {
  if (offset < 0 || offset >= wordBits) return 0;
  const std::uint32_t last = 1u << (wordBits - 1);
  return lsbFirst ? 1u << offset : last >> offset;
}

std::uint16_t WordBitMask(int bit, const BitOptions& options) {
  return static_cast<std::uint16_t>(OrderedBitMask(bit - options.base, options.lsbFirst));
}

}  // namespace nx::ti505
