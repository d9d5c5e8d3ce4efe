// Block checks of serial and packet protocols that are no CRC: sums, the longitudinal
// redundancy check (the two's complement of the sum), the block check character (XOR of the
// bytes) and the rotating XOR. The CRCs are in platform/bytes/crc.h; the doubling and stuffing
// of marker bytes in byte_stuffing.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace nx::protocols {

// The sum of the bytes, modulo 256 and modulo 65536.
std::uint8_t Sum8(std::span<const std::uint8_t> bytes);
std::uint16_t Sum16(std::span<const std::uint8_t> bytes);

// The byte that makes the 8-bit sum of the bytes and itself 0.
std::uint8_t Lrc(std::span<const std::uint8_t> bytes);

// The XOR of the bytes.
std::uint8_t Bcc(std::span<const std::uint8_t> bytes);

// The XOR of the bytes with a rotation of the 8-bit check at each byte: rotated left by one
// bit after the byte is XORed in, or rotated right by one bit before.
enum class XorRotation : std::uint8_t { LeftAfterXor, RightBeforeXor };
std::uint8_t RotatingXor(std::span<const std::uint8_t> bytes, XorRotation rotation);

}  // namespace nx::protocols
