// The segments of a CIP symbolic request path (IOI): an ANSI extended symbol segment for each
// name and a logical element segment for each subscript, little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace nx::enip {

inline constexpr std::uint8_t kSymbolSegment = 0x91;
inline constexpr std::uint8_t kElement8Segment = 0x28;
inline constexpr std::uint8_t kElement16Segment = 0x29;

// 0x91, the name's length, its bytes and a zero pad byte when the length is odd. The name
// holds at most 255 bytes.
void AppendSymbolSegment(std::vector<std::uint8_t>& path, std::string_view name);
// 0x28 and the index below 256, else 0x29 0x00 and the 16-bit index.
void AppendElementSegment(std::vector<std::uint8_t>& path, std::uint16_t index);
// Always the 16-bit form: 0x29 0x00 and the index.
void AppendElement16Segment(std::vector<std::uint8_t>& path, std::uint16_t index);

}  // namespace nx::enip
