// Bits packed eight to a byte from bit 0 of the first byte up, as coil and discrete-input
// data travel, and single bits of words.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace nx::protocols {

constexpr std::size_t PackedBitBytes(std::size_t count) { return (count + 7) / 8; }

// Bit `index` of packed bits (`bits` holds at least PackedBitBytes(index + 1) bytes).
constexpr bool PackedBit(std::span<const std::uint8_t> bits, std::size_t index) {
  return (bits[index / 8] >> (index % 8) & 1) != 0;
}

constexpr void SetPackedBit(std::span<std::uint8_t> bits, std::size_t index, bool on) {
  const auto mask = static_cast<std::uint8_t>(1u << (index % 8));
  bits[index / 8] = static_cast<std::uint8_t>(on ? bits[index / 8] | mask : bits[index / 8] & ~mask);
}

// `count` packed bits of `from`, from its bit `fromBit`, to the bits from `firstBit` of `to`;
// the other bits of `to` keep their values.
void CopyPackedBits(std::span<const std::uint8_t> from, std::size_t count, std::span<std::uint8_t> to,
                    std::size_t firstBit, std::size_t fromBit = 0);

// Whether the bits of `mask` are set in `word`; `word` with them set or cleared.
constexpr bool BitInWord(std::uint32_t word, std::uint32_t mask) { return (word & mask) != 0; }
constexpr std::uint32_t WithBitInWord(std::uint32_t word, std::uint32_t mask, bool on) {
  return on ? word | mask : word & ~mask;
}

}  // namespace nx::protocols
