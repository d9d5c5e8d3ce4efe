/*
 * Copies packed bits singly in rising order, so neither start has to fall on a byte boundary.
 */
#include "drivers/protocols/common/bits.h"

namespace nx::protocols {

void CopyPackedBits(std::span<const std::uint8_t> from, std::size_t count, std::span<std::uint8_t> to,
                    std::size_t firstBit, std::size_t fromBit) {
  for (std::size_t i = 0; i < count; ++i) SetPackedBit(to, firstBit + i, PackedBit(from, fromBit + i));
}

}  // namespace nx::protocols
