// The DirectLOGIC address notation: a memory-type prefix of one or two letters (X, Y, C, CT, SP,
// V, ...), an octal element number, and after it ".n" (a bit, or with H or L a string of n
// bytes), ":B" (a BCD value) or array dimensions "[c]" / "[r][c]": X17, V2000.3, V2000.8H,
// V100:B, V2000[4][2]. One reader serves every DirectLOGIC driver. Each driver's notation is a
// table: its prefixes and its rules (where blanks may stand, how long the number may grow,
// which suffixes it takes, how its brackets read). The reader decides only what the text
// tells; what the parts name on a model (areas, ranges, types) is the driver's check.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "drivers/protocols/common/text_cursor.h"

namespace nx::koyo {

// What must follow the prefix for the text to have a number.
enum class NumberNeeds : std::uint8_t {
  AnyText,       // any character, a blank included; no digit reads as 0
  NonBlankText,  // a character other than a blank; no digit reads as 0
  Digit,         // an octal digit
};

struct AddressNotation {
  // The memory-type prefixes in upper case; the longest that starts the text (in any case) is
  // the address's.
  std::span<const std::u16string_view> prefixes;
  // Blanks after the prefix are removed before anything is read; otherwise a blank may stand
  // before, between and after the digits, and where the suffixes' rules let it.
  bool blanksRemoved = false;
  NumberNeeds number = NumberNeeds::Digit;
  // Characters after the prefix (after its blanks, where they count): more fail the text, or
  // with `cutRest` are not read at all. 0: no limit.
  std::size_t restLimit = 0;
  bool cutRest = false;
  // The number's limits, each failing the text: digits (0: any count), its octal value and its
  // digits read as decimal (0: no limit).
  std::size_t maxDigits = 0;
  std::uint32_t maxOctal = 0;
  std::uint32_t maxAsDecimal = 0;
  // ".n": its number; blanks around and between its digits where `blanksInDot`; a letter of
  // `lengthLetters` after it makes n a string length; brackets may follow it where
  // `bracketsAfterDot`.
  protocols::NumberRules dotNumber{};
  bool blanksInDot = false;
  std::u16string_view lengthLetters{};
  bool bracketsAfterDot = false;
  // ":B" after the number.
  bool bcdSuffix = false;
  protocols::ArrayRules brackets{};
};

// The three drivers' notations.
extern const AddressNotation kDirectNetNotation;
extern const AddressNotation kKSequenceNotation;
extern const AddressNotation kEcomNotation;

struct AddressParts {
  std::size_t prefix = 0;     // the index of the notation's prefix
  std::uint32_t octal = 0;    // the element number
  std::uint32_t decimal = 0;  // its digits read as decimal, as the range tables write numbers
  bool dot = false;
  std::uint64_t dotNumber = 0;
  char16_t lengthLetter = 0;  // upper case; 0 for none
  bool bcd = false;
  int brackets = 0;        // 0, 1 ("[c]") or 2 ("[r][c]")
  std::uint64_t rows = 0;  // 1 for one bracket
  std::uint64_t columns = 0;

  bool HasBrackets() const { return brackets != 0; }
};

enum class PartsRead : std::uint8_t {
  Read,
  Syntax,
  DimensionTooLarge,  // a dimension above the brackets' limit
};

// The parts of `text` in the notation; `parts` holds what was read before a failure.
PartsRead ReadAddressParts(std::u16string_view text, const AddressNotation& notation, AddressParts& parts);

}  // namespace nx::koyo
