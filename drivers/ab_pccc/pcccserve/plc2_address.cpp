/*
 * Turns address text into a Plc2Address and back. Parse checks the syntax alone and collects raw
 * numbers; CheckPlc2Address then settles the data type and tests the numbers against the table's
 * size, in that order, since the last valid word depends on the type. FormatPlc2Address writes the
 * one spelling under which an address is stored.
 */
#include "drivers/ab_pccc/pcccserve/plc2_address.h"

#include <cstdio>

#include "common/values/datatype.h"
#include "drivers/protocols/pccc/plc2_commands.h"

namespace nx::pcccserve {
namespace {

using C = pccc::AddressCode;

constexpr long kNumberCap = 0x10000;  // past every limit; stops growing here
constexpr int kMaxDimension = 256;

bool Is32Bit(int type) {
  return type == DATATYPE_LONG || type == DATATYPE_DWORD || type == DATATYPE_FLOAT || type == DATATYPE_LBCD;
}

bool WordType(int type) {
  return type == DATATYPE_SHORT || type == DATATYPE_WORD || type == DATATYPE_BCD || Is32Bit(type);
}

// -1 means "not given", which keeps a missing part apart from a typed 0.
struct Parsed {
  long word = -1;
  long bit = -1;
  long dims[2] = {-1, -1};
  int dimCount = 0;
};

// The syntax: an octal word, then "/" and an octal bit, or one or two bracketed decimals.
C Parse(std::u16string_view text, Parsed& p) {
  enum State { Word, BitStart, Bit, DimStart, Dim, AfterDim } state = Word;
  // Points to where octal digits go: the word first, the bit once a slash is read.
  long* number = &p.word;
  for (char16_t c : text) {
    if (c == u' ') continue;
    const bool digit = c >= u'0' && c <= u'9';
    switch (state) {
      case Word:
      case Bit:
        if (digit) {
          if (c > u'7') return C::Syntax;
          if (*number < 0) *number = 0;
          // Each octal digit shifts the number by 8: "1747" grows as 1, 15, 124, 999. Past the cap
          // further digits are dropped, so long input cannot overflow and still fails the range
          // check.
          if (*number < kNumberCap) *number = *number * 8 + (c - u'0');
          continue;
        }
        if (state == Bit || p.word < 0) return C::Syntax;
        if (c == u'/') {
          state = BitStart;
          number = &p.bit;
          continue;
        }
        if (c != u'[') return C::Syntax;
        state = DimStart;
        continue;
      case BitStart:
        if (!digit || c > u'7') return C::Syntax;
        state = Bit;
        *number = c - u'0';
        continue;
      case DimStart:
      case Dim:
        if (digit) {
          long& d = p.dims[p.dimCount];
          if (d < 0) d = 0;
          if (d < kNumberCap) d = d * 10 + (c - u'0');
          state = Dim;
          continue;
        }
        if (c != u']' || state != Dim) return C::Syntax;
        ++p.dimCount;
        state = AfterDim;
        continue;
      case AfterDim:
        // Only another bracket may follow a closed one, and a third dimension is refused before it
        // could index past dims.
        if (c != u'[' || p.dimCount == 2) return C::Syntax;
        state = DimStart;
        continue;
    }
  }
  // Text that ends halfway is refused here, such as "0100/", "0100 [" or "0100 [10".
  if (p.word < 0 || state == BitStart || state == DimStart || state == Dim) return C::Syntax;
  return C::Valid;
}

}  // namespace

pccc::AddressCode CheckPlc2Address(std::u16string_view text, int& dataType, int& access, Plc2Address& out) {
  Parsed p;
  if (const C code = Parse(text, p); code != C::Valid) return code;
  if (p.word > 0xFFFF || p.bit > 15) return C::Range;
  if (p.dims[0] > 0xFFFF || p.dims[1] > 0xFFFF) return C::ArraySize;
  int type = ScalarType(dataType);
  const bool bit = p.bit >= 0;
  if (type == DATATYPE_DEFAULT) type = bit ? DATATYPE_BOOLEAN : DATATYPE_WORD;
  // A bit goes with the boolean type and nothing else, and a boolean without a bit is refused as
  // well.
  if (bit ? type != DATATYPE_BOOLEAN : !WordType(type)) return C::DataType;
  const int perValue = Is32Bit(type) ? 2 : 1;
  // The last start is 999 for a one-word value and 998 for a two-word value.
  if (p.word > static_cast<long>(pccc::plc2::kTableWords) - perValue) return C::Range;
  Plc2Address a;
  a.word = static_cast<std::uint16_t>(p.word);
  a.words = perValue;
  if (bit) {
    a.bit = static_cast<int>(p.bit);
    a.bitMask = static_cast<std::uint16_t>(1u << a.bit);
  }
  if (p.dimCount > 0) {
    a.oneDimensional = p.dimCount == 1;
    // A single bracket counts columns: "0100 [10]" is 1 row of 10, "0100 [2][5]" is 2 rows of 5.
    a.rows = a.oneDimensional ? 1 : static_cast<int>(p.dims[0]);
    a.columns = static_cast<int>(p.dims[a.oneDimensional ? 0 : 1]);
    if (a.rows < 1 || a.columns < 1 || a.rows > kMaxDimension || a.columns > kMaxDimension) return C::ArraySize;
    a.words = a.rows * a.columns * perValue;
    // "1740 [8]" as words starts at 992 and ends exactly at 1000, so it fits; "1740 [9]" does not.
    if (a.word + a.words > static_cast<int>(pccc::plc2::kTableWords)) return C::ArraySize;
    type += kArrayDataTypeOffset;
  }
  // The caller's variables are written only after every check has passed, so a refused address
  // leaves them as they were.
  dataType = type;
  if (access == -1) access = 1;
  out = a;
  return C::Valid;
}

// Typing variants come out alike: " 64 / 3" is stored as "0064/3".
std::u16string FormatPlc2Address(const Plc2Address& a) {
  char text[48];
  if (a.bit >= 0) {
    std::snprintf(text, sizeof text, "%04o/%o", a.word, static_cast<unsigned>(a.bit));
  } else if (a.rows == 0) {
    std::snprintf(text, sizeof text, "%04o", a.word);
  } else if (a.oneDimensional) {
    std::snprintf(text, sizeof text, "%04o [%u]", a.word, static_cast<unsigned>(a.columns));
  } else {
    std::snprintf(text, sizeof text, "%04o [%u][%u]", a.word, static_cast<unsigned>(a.rows),
                  static_cast<unsigned>(a.columns));
  }
  const std::string narrow(text);
  return {narrow.begin(), narrow.end()};
}

}  // namespace nx::pcccserve
