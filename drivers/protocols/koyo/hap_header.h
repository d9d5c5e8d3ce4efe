// The 9-byte header of the Ethernet protocols of DirectLOGIC Ethernet modules and base
// controllers: "HAP", the sequence number, the CRC-16/XMODEM of the covered bytes and their
// length, all little-endian; the covered bytes follow at offset 9.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace nx::koyo {

inline constexpr std::size_t kHapHeaderLength = 9;

std::uint16_t HapCrc(std::span<const std::uint8_t> bytes);

// The header before `covered`, and the covered bytes.
std::vector<std::uint8_t> HapFrame(std::uint16_t sequence, std::span<const std::uint8_t> covered);

// True when `frame` holds a whole header that starts with "HAP".
bool HasHapHeader(std::span<const std::uint8_t> frame);

// The header's fields; `frame` holds a whole header.
std::uint16_t HapSequence(std::span<const std::uint8_t> frame);
std::uint16_t HapCrcField(std::span<const std::uint8_t> frame);
std::uint16_t HapLength(std::span<const std::uint8_t> frame);

}  // namespace nx::koyo
