// The text form of a Modbus tag address that the Modbus drivers share: an optional leading
// "W", an area digit ("0" output coils, "1" input coils, "3" input registers, "4" holding
// registers) and the address in decimal ("400001") or hexadecimal ("H4001A" or "4H001A"),
// then at most one suffix: a bit (".b"), a string of n bytes (".nH" or ".nL"), array
// dimensions ("[c]" or "[r][c]") or a coil group ("#n"). The grammar only reads the text; what
// each driver allows of it (models, areas, data types, ranges) is checked by the driver.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/mfc/cstring.h"

namespace nx::modbus_address {

// Numbers written in an address (address, array dimension) may not exceed this.
inline constexpr std::uint32_t kMaxWrittenNumber = 65536;
// Bit numbers are read below this; the drivers narrow them further.
inline constexpr std::uint32_t kBitNumberLimit = 256;

enum class Suffix : std::uint8_t { None, Bit, String, Array, CoilGroup };

enum class TextProblem : std::uint8_t {
  Syntax,      // a character the grammar does not allow
  OutOfRange,  // a number above kMaxWrittenNumber
};

struct AddressText {
  bool writeOnly = false;  // leading "W"
  bool hex = false;        // hexadecimal form: the address and the bit or string length
  std::uint8_t area = 0;   // the area digit: 0, 1, 3 or 4
  std::uint32_t address = 0;
  Suffix suffix = Suffix::None;
  std::uint32_t bit = 0;           // Bit
  std::uint32_t stringLength = 0;  // String: bytes
  char16_t stringOrder = u'H';     // String: 'H' high byte first, 'L' low byte first
  std::uint32_t rows = 0;          // Array: 1 for the one-bracket form
  std::uint32_t columns = 0;       // Array
  std::uint32_t groupBits = 0;     // CoilGroup
};

// Reads an address text (already in upper case). Nothing, with `problem` set, when the text
// does not follow the grammar or a number is too large.
std::optional<AddressText> ParseAddressText(std::u16string_view text, TextProblem& problem);

// The plain form of devices whose address numbers choose the area themselves: a decimal
// address without an area digit or "W", then the same suffixes. The area is left 0.
std::optional<AddressText> ParsePlainAddressText(std::u16string_view text, TextProblem& problem);

// The normal form of an address as the drivers show and store it. `shownAddress` and
// `shownBit` are the numbers as the user reads them (the drivers add their one-based offsets
// first); `areaDigit` is the digit shown in front.
struct AddressForm {
  bool writeOnly = false;
  bool hex = false;
  bool plain = false;  // the address alone, left-aligned in five places, without an area digit
  unsigned areaDigit = 4;
  std::uint32_t shownAddress = 0;
  Suffix suffix = Suffix::None;
  std::uint32_t shownBit = 0;
  std::uint32_t stringLength = 0;
  char16_t stringOrder = u'H';
  std::uint32_t rows = 0;
  std::uint32_t columns = 0;
  std::uint32_t groupBits = 0;
  bool blankBeforeArray = true;  // " [c]" rather than "[c]"
};

CString FormatAddressText(const AddressForm& form);

}  // namespace nx::modbus_address
