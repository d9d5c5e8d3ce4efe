/*
 * Computes block checks in one pass over the bytes, each starting from 0, which is also the result
 * for empty input.
 */
#include "drivers/protocols/common/checksums.h"

namespace nx::protocols {

// The low byte of the 16-bit sum is the sum modulo 256, because 256 divides 65536.
std::uint8_t Sum8(std::span<const std::uint8_t> bytes) { return static_cast<std::uint8_t>(Sum16(bytes)); }

std::uint16_t Sum16(std::span<const std::uint8_t> bytes) {
  std::uint16_t sum = 0;
  for (const std::uint8_t b : bytes) sum = static_cast<std::uint16_t>(sum + b);
  return sum;
}

std::uint8_t Lrc(std::span<const std::uint8_t> bytes) { return static_cast<std::uint8_t>(-Sum8(bytes)); }

std::uint8_t Bcc(std::span<const std::uint8_t> bytes) {
  std::uint8_t bcc = 0;
  for (const std::uint8_t b : bytes) bcc = static_cast<std::uint8_t>(bcc ^ b);
  return bcc;
}

std::uint8_t RotatingXor(std::span<const std::uint8_t> bytes, XorRotation rotation) {
  std::uint8_t check = 0;
  for (const std::uint8_t b : bytes) {
    if (rotation == XorRotation::LeftAfterXor) {
      check = static_cast<std::uint8_t>(check ^ b);
      // The bit shifted out at the top returns at the bottom: 0x81 becomes 0x03.
      check = static_cast<std::uint8_t>(check << 1 | check >> 7);
    } else {
      check = static_cast<std::uint8_t>(check >> 1 | check << 7);
      check = static_cast<std::uint8_t>(check ^ b);
    }
  }
  return check;
}

}  // namespace nx::protocols
