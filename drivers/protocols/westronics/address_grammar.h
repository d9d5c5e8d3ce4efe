// The address text of the Westronics recorders: an area digit (0 output coils, 1 input coils,
// 3 input registers, 4 holding registers), a 1-based register number, and a bit, a string
// length with its byte order, or array dimensions. "H" before the area digit (or, on a serial
// line, after it) writes the number and the bit in hexadecimal.
//
// The serial and the Ethernet drivers read it by two grammars that differ in where blanks may
// stand, how large numbers may grow and what follows the number; both give the same parts, and
// both print the same normal form.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace nx::westronics {

enum class ParseOutcome : std::uint8_t { Ok, Syntax, OutOfRange };

// A string's byte order in its registers.
enum class StringOrder : std::uint8_t { None = 0, HighFirst = 1, LowFirst = 2 };

struct AddressParts {
  std::uint8_t area = 0;  // the area digit: 0, 1, 3 or 4
  bool hex = false;
  std::uint32_t number = 0;  // as written, 1-based
  std::uint32_t rows = 0;    // 0: no array
  std::uint32_t columns = 0;
  std::int32_t bit = -1;  // the bit, or a serial string's length; -1 without one
  StringOrder order = StringOrder::None;

  bool IsArray() const { return rows != 0 && columns != 0; }
  std::uint64_t Elements() const { return std::uint64_t{rows} * columns; }
};

struct ParsedAddress {
  ParseOutcome outcome = ParseOutcome::Syntax;
  AddressParts parts;
};

inline constexpr std::uint32_t kHighestNumber = 65536;
inline constexpr std::int32_t kBitsPerRegister = 16;
inline constexpr std::int32_t kLongestString = 240;

// The serial grammar: letters in any case, blanks before the area, between the parts and at
// the end; numbers that pass 65536 fail as out of range while they are read.
ParsedAddress ParseSerialAddress(std::u16string_view text);

// The Ethernet grammar: upper-case "H" only, leading blanks and blanks inside the number;
// anything after a complete array is passed over. The limits (1..65536, a bit below 16, an
// array without a bit, of at least one element, ending by 65536) are checked here.
ParsedAddress ParseEthernetAddress(std::u16string_view text);

// The normal form: "4000010", "H40000A.F", "400001.10H", "400001 [6]", "400001 [2][3]".
std::u16string FormatAddress(const AddressParts& parts);

}  // namespace nx::westronics
