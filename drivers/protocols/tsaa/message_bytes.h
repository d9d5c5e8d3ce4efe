// The byte pieces every message of the protocol is made of: 16-bit big-endian fields, and the
// close of a message (its length field, then its CRC-32 least significant byte first).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace nx::protocols::tsaa {

inline std::uint16_t U16beAt(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] << 8 | bytes[at + 1]);
}

inline void AppendU16be(std::vector<std::uint8_t>& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value >> 8));
  out.push_back(static_cast<std::uint8_t>(value));
}

// Writes the length of `message` (every byte so far) into bytes 6-7 and appends the CRC.
void CloseMessage(std::vector<std::uint8_t>& message);

}  // namespace nx::protocols::tsaa
