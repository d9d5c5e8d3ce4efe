// The CIP elementary data types a Logix controller reports for its tags and structure members:
// the type codes (the low byte of the controller's 16-bit type word), their width on the wire
// and their type names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace nx::enip {

enum class CipType : std::uint8_t {
  Bool = 0xC1,
  Sint = 0xC2,
  Int = 0xC3,
  Dint = 0xC4,
  Lint = 0xC5,
  Real = 0xCA,
  Dreal = 0xCB,
  Dword = 0xD3,  // a 32-bit bit string; BOOL arrays travel as arrays of it
};

// The elementary type of a type word's low byte; nothing for any other code.
bool IsElementaryType(std::uint8_t code);
// Bytes one value takes on the wire; 0 for a code that is no elementary type.
std::size_t CipTypeWidth(std::uint8_t code);
// "BOOL" to "DREAL"; empty for DWORD and for codes that are no elementary type.
std::string_view CipTypeName(std::uint8_t code);

}  // namespace nx::enip
