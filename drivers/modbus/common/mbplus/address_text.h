// The parse record the address analyses of the drivers on the layer fill, and the grammar of
// their address texts: an area character (after 'H' for a hexadecimal number where a driver
// takes one, and after 'W' for a write-only item where it takes one), the item's number, then
// a bit or a string length (".n", ".nH", ".nL"), a count of packed coils ("#n") where a driver
// takes one, or one or two array dimensions ("[c]", "[r][c]"), blanks between them. Each
// driver gives its own area characters and which of the optional parts it takes.
#pragma once

#include <cstdint>
#include <string_view>

#include "drivers/modbus/common/mbplus/address_checks.h"

namespace mbplus {

// The fields every driver's parse record has; a driver's record adds its own.
struct AddressRecord {
  std::int32_t oneDimensional = 0;
  std::int32_t offset = 0;
  std::int32_t number = -1;
  std::uint16_t area = 0;
  std::uint16_t readFunction = 0;
  std::uint16_t writeFunction = 0;
  std::uint16_t bitMask = 0;
  std::uint16_t blockStart = 0;
  std::uint16_t byteOffset = 0;
  std::int32_t elementCount = 0;
  std::int32_t itemBytes = 0;
  std::int32_t bit = -1;  // or the string length
  std::int32_t firstWordLow = 0;
  std::int32_t slavePath = 0;
  std::int32_t zeroBasedAddressing = 0;
  std::int32_t hex = 0;
  std::int32_t modelIndex = 0;
  std::int32_t rows = -1;
  std::int32_t columns = -1;
  std::int32_t stringOrder = 0;  // 1 high byte first, 2 low byte first
};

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
}  // namespace mbplus
