// The grammar of the address texts of the drivers on the layer: an area character (after 'H' for a hexadecimal number
// where a driver takes one, and after 'W' for a write-only item where it takes one), the item's number, then a bit or a
// string length (".n", ".nH", ".nL"), a count of packed coils ("#n") where a driver takes one, or one or two array
// dimensions ("[c]", "[r][c]"), blanks between them. Each driver gives its own area characters and which of the
// optional parts it takes.
#pragma once

#include <cstdint>
#include <string_view>

#include "drivers/modbus/common/mbplus/address_checks.h"

namespace nx::mbplus {

namespace address {

// A driver's part of the grammar.
struct TextGrammar {
  // The area code an area character (upper case) starts; -1 for a character of no area.
  int (*areaOf)(char16_t c) = nullptr;
  bool hexPrefix = false;        // 'H' before the area: the number and the bit are hexadecimal
  bool writeOnlyPrefix = false;  // 'W' first: a write-only item
  bool packedCoils = false;      // "#n" after the number: n coils packed into a word
  // A larger bit or string length is a syntax error.
  std::int32_t highestBit = kNumberCap;
};

// What the text gives besides the record's fields.
struct TextExtras {
  bool writeOnly = false;
  std::int32_t packedCount = -1;
};

// The text's grammar alone (the text upper-cased, at most kMaxParsed characters read): true
// when well formed, with the record's number and offset, area, hex flag, bit or string length
// and order, and dimensions filled (a single dimension is one row of that many columns).
bool ParseAddressText(std::u16string_view text, const TextGrammar& grammar, AddressRecord& record, TextExtras& extras);

}  // namespace address
}  // namespace nx::mbplus
