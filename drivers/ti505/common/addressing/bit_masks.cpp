#include "drivers/ti505/common/addressing/bit_masks.h"

namespace nx::ti505 {

std::uint16_t WordBitMask(int bit, const BitOptions& options) {
  const int offset = bit - options.base;
  if (offset < 0 || offset > 15) return 0;
  return static_cast<std::uint16_t>(options.lsbFirst ? 1u << offset : 0x8000u >> offset);
}

}  // namespace nx::ti505
