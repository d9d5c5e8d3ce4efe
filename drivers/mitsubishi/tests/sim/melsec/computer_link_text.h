// The ASCII of the simulated MELSEC computer links: the control codes, hexadecimal and decimal
// numbers as the frames write them, and their 8-bit sum check.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <span>

#include "tests/sim/codec.h"

namespace nx::sim::computer_link {

inline constexpr std::uint8_t kStx = 0x02;
inline constexpr std::uint8_t kEtx = 0x03;
inline constexpr std::uint8_t kEnq = 0x05;
inline constexpr std::uint8_t kAck = 0x06;
inline constexpr std::uint8_t kNak = 0x15;

// The value of an upper-case hexadecimal digit, or -1.
inline int HexValue(std::uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The digits of `text` in `base` (up to 16); nothing when one is not a digit of it.
inline std::optional<std::uint32_t> Number(std::span<const std::uint8_t> text, int base) {
  std::uint32_t value = 0;
  for (const std::uint8_t c : text) {
    const int digit = HexValue(c);
    if (digit < 0 || digit >= base) return std::nullopt;
    value = value * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(digit);
  }
  return value;
}

inline void AppendHex(Bytes& bytes, std::uint32_t value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", digits, static_cast<unsigned>(value));
  bytes.insert(bytes.end(), text, text + std::strlen(text));
}

inline std::uint8_t Sum(std::span<const std::uint8_t> bytes) {
  std::uint8_t sum = 0;
  for (const std::uint8_t b : bytes) sum = static_cast<std::uint8_t>(sum + b);
  return sum;
}

}  // namespace nx::sim::computer_link
