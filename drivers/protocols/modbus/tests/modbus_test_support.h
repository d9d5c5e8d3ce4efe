// Hex text helpers for the Modbus tests: frames are written as "11 03 00 6B", and Crc() appends
// the RTU checksum so that a deliberately wrong frame reaches the check it is named for.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "drivers/protocols/modbus/cause.h"
#include "drivers/protocols/modbus/rtu_framing.h"

namespace nx::modbus {

inline void PrintTo(Cause cause, std::ostream* out) { *out << ToString(cause); }

namespace testing {

using Bytes = std::vector<std::uint8_t>;

// Bytes from pairs of hexadecimal digits; blanks between them are ignored.
inline Bytes Hex(std::string_view text) {
  Bytes bytes;
  std::string digits;
  for (const char c : text) {
    if (c != ' ') digits += c;
  }
  for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
    bytes.push_back(static_cast<std::uint8_t>(std::stoul(digits.substr(i, 2), nullptr, 16)));
  }
  return bytes;
}

inline std::string ToHex(std::span<const std::uint8_t> bytes) {
  std::string text;
  char pair[4];
  for (const std::uint8_t b : bytes) {
    std::snprintf(pair, sizeof pair, text.empty() ? "%02X" : " %02X", b);
    text += pair;
  }
  return text;
}

// The frame with its RTU CRC appended, low byte first.
inline std::string Crc(std::string_view hex) {
  Bytes frame = Hex(hex);
  const std::uint16_t crc = Crc16(frame);
  frame.push_back(static_cast<std::uint8_t>(crc & 0xFF));
  frame.push_back(static_cast<std::uint8_t>(crc >> 8));
  return ToHex(frame);
}

inline Bytes AsBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

}  // namespace testing
}  // namespace nx::modbus
