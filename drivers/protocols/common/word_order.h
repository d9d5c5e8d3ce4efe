// Values that span 16-bit registers: how a device lays out 16-, 32- and 64-bit integers and
// floats on the wire, by its byte, word and double-word orders, and the numbering of bits
// inside a register. Pure functions over fixed-size spans of wire bytes.
#pragma once

#include <cstdint>
#include <span>

namespace nx::protocols {

struct WordOrder {
  // Each 16-bit register high byte first; else low byte first.
  bool highByteFirst = true;
  // The register at the lower address holds the low 16 bits of a 32-bit value.
  bool lowWordFirst = true;
  // The lower 32-bit half of a 64-bit value comes first.
  bool lowDwordFirst = true;
};

// The order that a device's or tag's flags name: each register high byte first (else low byte
// first), the low word first, the low double word first. Every order made from flags is made
// here (or from option bits by WordOrderFromBits), so that each reads the flags one way.
constexpr WordOrder WordOrderOf(bool highByteFirst, bool lowWordFirst, bool lowDwordFirst = true) {
  return {.highByteFirst = highByteFirst, .lowWordFirst = lowWordFirst, .lowDwordFirst = lowDwordFirst};
}

// The option bits that set each of a word order's flags, for drivers that keep their order as
// bits of a tag's or device's options word.
struct WordOrderBits {
  std::uint32_t highByteFirst = 0;
  std::uint32_t lowWordFirst = 0;
  std::uint32_t lowDwordFirst = 0;
};
// The order whose flags are set exactly where their bits are set in `options`.
constexpr WordOrder WordOrderFromBits(std::uint32_t options, const WordOrderBits& bits) {
  return WordOrderOf((options & bits.highByteFirst) != 0, (options & bits.lowWordFirst) != 0,
                     (options & bits.lowDwordFirst) != 0);
}

std::uint16_t GetU16(std::span<const std::uint8_t, 2> wire, WordOrder order);
std::uint32_t GetU32(std::span<const std::uint8_t, 4> wire, WordOrder order);
std::uint64_t GetU64(std::span<const std::uint8_t, 8> wire, WordOrder order);
float GetFloat(std::span<const std::uint8_t, 4> wire, WordOrder order);
double GetDouble(std::span<const std::uint8_t, 8> wire, WordOrder order);

void PutU16(std::uint16_t value, WordOrder order, std::span<std::uint8_t, 2> wire);
void PutU32(std::uint32_t value, WordOrder order, std::span<std::uint8_t, 4> wire);
void PutU64(std::uint64_t value, WordOrder order, std::span<std::uint8_t, 8> wire);
void PutFloat(float value, WordOrder order, std::span<std::uint8_t, 4> wire);
void PutDouble(double value, WordOrder order, std::span<std::uint8_t, 8> wire);

// 0 for a value whose exponent bits are all ones (infinity, NaN) or all zeros (zero, denormals);
// the value itself otherwise.
float ZeroIfNotNormal(float value);
double ZeroIfNotNormal(double value);

// The mask of bit `bit` (0-15; 0 for any other) of a register. With Modicon bit ordering bit 0
// is the most significant bit; otherwise the least.
std::uint16_t RegisterBitMask(unsigned bit, bool modiconOrder);

}  // namespace nx::protocols
