// Hex text helpers for the Modbus tests: frames are written as "11 03 00 6B", and Crc() appends
// the RTU checksum so that a deliberately wrong frame reaches the check it is named for.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "drivers/protocols/modbus/cause.h"
#include "drivers/protocols/modbus/rtu_framing.h"
#include "tests/support/hex.h"

namespace nx::modbus {

inline void PrintTo(Cause cause, std::ostream* out) { *out << ToString(cause); }

namespace testing {

using nx::test::Bytes;
using nx::test::Hex;
using nx::test::ToHex;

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
