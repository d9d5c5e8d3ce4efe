// Block checks of serial and packet protocols that are no CRC: sums, the longitudinal
// redundancy check (the two's complement of the sum), the block check character (XOR of the
// bytes), and the DLE doubling of link protocols that mark frames with DLE pairs. The CRCs are
// in platform/bytes/crc.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace nx::protocols {

inline constexpr std::uint8_t kDle = 0x10;

// The sum of the bytes, modulo 256 and modulo 65536.
std::uint8_t Sum8(std::span<const std::uint8_t> bytes);
std::uint16_t Sum16(std::span<const std::uint8_t> bytes);

// The byte that makes the 8-bit sum of the bytes and itself 0.
std::uint8_t Lrc(std::span<const std::uint8_t> bytes);

// The XOR of the bytes.
std::uint8_t Bcc(std::span<const std::uint8_t> bytes);

// `bytes` with every `marker` byte doubled.
std::vector<std::uint8_t> DoubleMarkers(std::span<const std::uint8_t> bytes, std::uint8_t marker = kDle);

// `bytes` with every doubled `marker` made single again; nothing when a single marker stands
// alone (a frame that was not doubled, or one cut between the pair).
std::optional<std::vector<std::uint8_t>> UndoubleMarkers(std::span<const std::uint8_t> bytes,
                                                         std::uint8_t marker = kDle);

}  // namespace nx::protocols
