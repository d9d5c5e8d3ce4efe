/*
 * Turns the text of a tag address into its parts, checks them against the device's exchanges and
 * writes them back in one standard form. Parsing looks at the text alone, moving one cursor from
 * left to right, and a failed step ends it with a code. The full check parses first, then settles
 * type and access, computes the sizes and only then asks the device's configuration for the
 * exchange, because that lookup needs the sizes. The range test is plain arithmetic on an address
 * whose point and byte size are already set.
 */
#include "drivers/ge/drv_ge_egd/egd_address.h"

#include <cstdint>
#include <limits>
#include <optional>

#include "drivers/ge/drv_ge_egd/device_prop.h"
#include "drivers/ge/drv_ge_egd/references.h"
#include "drivers/kit/text/text_cursor.h"
#include "drivers/kit/values/element_type.h"

namespace nx::ge::egd {
namespace {

using kit::Blanks;
using kit::TextCursor;

constexpr Blanks kBlanks = Blanks::AnyWhiteSpace;
// Numbers are read whole and held beyond 32 bits, so that a too large one is out of range
// rather than cut.
constexpr kit::NumberRules kNumbers{.cap = std::numeric_limits<std::uint32_t>::max() + std::uint64_t{1}};

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
// Characters other than a to z pass through unchanged, so the letter tests still see and refuse
// them.
char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }

// Blanks, then a number.
std::optional<std::int64_t> Number(TextCursor& cursor) {
  cursor.SkipBlanks(kBlanks);
  // The digit test refuses a sign or an empty field before the cursor reads anything, so a parsed
  // number is never negative.
  if (!IsDigit(cursor.Peek())) return std::nullopt;
  const std::optional<std::uint64_t> number = cursor.Number(kNumbers);
  if (!number) return std::nullopt;
  return static_cast<std::int64_t>(*number);
}

// A number, blanks and ":".
std::optional<std::int64_t> Field(TextCursor& cursor) {
  // On failure the cursor stays where it stopped; nothing is rewound, so the caller has to give up
  // on the whole text.
  std::optional<std::int64_t> number = Number(cursor);
  cursor.SkipBlanks(kBlanks);
  if (!number || !cursor.Take(u':')) return std::nullopt;
  return number;
}

// "[" number "]", blanks allowed around the number.
std::optional<std::int64_t> Bracketed(TextCursor& cursor) {
  if (!cursor.Take(u'[')) return std::nullopt;
  std::optional<std::int64_t> number = Number(cursor);
  cursor.SkipBlanks(kBlanks);
  if (!number || !cursor.Take(u']')) return std::nullopt;
  return number;
}

// Bytes of one element for the range check: Boolean 0, Char and Byte 1, Short, Word and BCD 2,
// Long, DWord, Float and LBCD 4.
std::int64_t ElementBytes(int type) {
  // The 0 for a Boolean is a marker, not a size: PointFitsRange takes it to mean one bit, with no
  // byte alignment.
  return type == DATATYPE_BOOLEAN ? 0 : GetDataTypeSize(static_cast<DATATYPE>(type));
}

// Word references refuse Boolean and Byte, which are smaller than a register; bit references take
// both. The wider types listed go with either kind.
bool TakesType(int reference, int type) {
  switch (type) {
    case DATATYPE_BOOLEAN:
    case DATATYPE_BYTE:
      return !IsWordReference(reference);
    case DATATYPE_SHORT:
    case DATATYPE_WORD:
    case DATATYPE_LONG:
    case DATATYPE_DWORD:
    case DATATYPE_FLOAT:
    case DATATYPE_BCD:
    case DATATYPE_LBCD:
      return true;
    default:  // String, Char, Double, Date: no value converts to or from them
      return false;
  }
}

}  // namespace

// The address is reset first and filled in step by step, so after any code but Valid its contents
// may be partial. Sizes and the exchange number stay at their defaults here; CheckEgdAddress sets
// them.
EgdAddressCode ParseEgdAddress(std::u16string_view text, EgdAddress& address) {
  address = EgdAddress{};
  TextCursor cursor(text);
  cursor.SkipBlanks(kBlanks);
  const char16_t kind = Upper(cursor.Peek());
  if (!IsLetter(kind)) return EgdAddressCode::Syntax;
  cursor.Advance();
  const std::optional<std::int64_t> id = Field(cursor);
  const std::optional<std::int64_t> range = id ? Field(cursor) : std::nullopt;
  if (!range) return EgdAddressCode::Syntax;

  cursor.SkipBlanks(kBlanks);
  std::u16string letters;
  while (IsLetter(cursor.Peek())) {
    letters += Upper(cursor.Peek());
    cursor.Advance();
  }
  // The loop takes every letter in a row, so a run of three or more is refused here instead of
  // being cut to two.
  if (letters.empty() || letters.size() > 2) return EgdAddressCode::Syntax;
  const std::optional<std::int64_t> point = Number(cursor);
  if (!point) return EgdAddressCode::Syntax;

  // The bracketed counts after the point, each held with whether it was given.
  struct Count {
    bool given = false;
    std::int64_t value = 0;
  };
  Count first;
  Count second;
  cursor.SkipBlanks(kBlanks);
  if (cursor.Peek() == u'[') {
    const std::optional<std::int64_t> outer = Bracketed(cursor);
    if (!outer) return EgdAddressCode::Syntax;
    first = {true, *outer};
    cursor.SkipBlanks(kBlanks);
    if (cursor.Peek() == u'[') {
      const std::optional<std::int64_t> inner = Bracketed(cursor);
      if (!inner) return EgdAddressCode::Syntax;
      second = {true, *inner};
      cursor.SkipBlanks(kBlanks);
    }
  }
  // Text left after the point or the last bracket, such as a third bracket, makes the whole
  // address invalid.
  if (!cursor.AtEnd()) return EgdAddressCode::Syntax;
  if (kind != u'C' && kind != u'P') return EgdAddressCode::Syntax;

  address.kind = kind == u'P' ? EgdKind::Producer : EgdKind::Consumer;
  address.exchangeId = *id;
  address.rangeIndex = *range - 1;
  address.point = *point;
  if (letters == u"V") {
    // %M bytes: the bracket, if any, is a bit of the byte, not an array.
    if (second.given || (first.given && first.value > 7)) return EgdAddressCode::Syntax;
    letters = u"M";
    // For example V2 [3] gives 2 * 8 + 1 + 3 = 20, the same point as M20. Without a bracket
    // first.value is 0 and adds nothing.
    address.point = (*point <= 1 ? 0 : *point * 8) + 1 + first.value;
    // The bracket has been used up as a bit number; left set, it would make the address an array
    // below.
    first = {};
  }
  address.reference = FindReference(u"%" + letters);
  if (address.reference == kNoReference) return EgdAddressCode::Syntax;
  if (first.given) {
    address.rows = second.given ? first.value : 1;
    address.columns = second.given ? second.value : first.value;
    // Two counts near 2^32 would overflow the 64-bit product, so the division tests first and the
    // count is held at the maximum. The test for rows above 0 avoids dividing by zero; a zero in
    // either bracket then gives ArraySize.
    const bool overflows =
        address.rows > 0 && address.columns > std::numeric_limits<std::int64_t>::max() / address.rows;
    address.elementCount = overflows ? std::numeric_limits<std::int64_t>::max() : address.rows * address.columns;
    if (address.elementCount == 0) return EgdAddressCode::ArraySize;
  }
  return EgdAddressCode::Valid;
}

// Both bounds are inclusive. In a word range 1 to 100 a DWord fits at 99, since 99 + 4 / 2 - 1 =
// 100, but not at 100. In a bit range a Word at 9 covers 9 to 24, and a Word at 10 is refused
// because 10 - 1 is no multiple of 8. A single Byte has to be aligned too.
bool PointFitsRange(const EgdAddress& address, std::int32_t low, std::int32_t high) {
  const std::int64_t p = address.point;
  const std::int64_t s = address.byteSize;
  if (IsWordReference(address.reference)) return s != 0 && p >= low && p <= high && p + s / 2 - 1 <= high;
  if (s != 0 && (p - 1) % 8 != 0) return false;
  const std::int64_t last = s != 0 ? p + 8 * s - 1 : p;
  return low <= p && last <= high;
}

// The first failing test decides the code: syntax, then data type, access and range. dataType is
// written only on success, but a default access may already be filled in when the range test
// fails.
EgdAddressCode CheckEgdAddress(CEgdDeviceProp& prop, std::u16string_view text, int& dataType, int& access,
                               EgdAddress& address) {
  int type = kit::ScalarType(dataType);
  if (const EgdAddressCode parsed = ParseEgdAddress(text, address); parsed != EgdAddressCode::Valid) return parsed;
  if (type == DATATYPE_DEFAULT) type = IsWordReference(address.reference) ? DATATYPE_WORD : DATATYPE_BOOLEAN;
  // A Boolean array has no conversion either: its bits would be bytes in the value's array.
  if (!TakesType(address.reference, type) || (address.IsArray() && type == DATATYPE_BOOLEAN)) {
    return EgdAddressCode::DataType;
  }
  const bool producer = address.kind == EgdKind::Producer;
  if (access == -1) access = producer ? 1 : 0;
  if (access == 1 && !producer) return EgdAddressCode::ReadOnly;
  // Counts past what 1400 bytes could ever hold are out of range before they are multiplied.
  if (address.IsArray() && (address.rows > kMaxImageBytes * 8 || address.columns > kMaxImageBytes * 8 ||
                            address.elementCount > kMaxImageBytes * 8)) {
    return EgdAddressCode::OutOfRange;
  }
  const std::int64_t count = address.IsArray() ? address.elementCount : 1;
  // Must stay ahead of the lookup together with byteSize, which decides how far the tag reaches.
  // Six Words give 12 bytes in both fields; a scalar keeps arrayBytes at 0.
  if (address.IsArray()) address.arrayBytes = count * GetDataTypeSize(static_cast<DATATYPE>(type));
  address.byteSize = count * ElementBytes(type);
  const std::optional<std::int32_t> number = prop.FindAndValidateAddress(address);
  if (!number) return EgdAddressCode::OutOfRange;
  address.exchangeNumber = *number;
  dataType = address.IsArray() ? type + kArrayDataTypeOffset : type;
  return EgdAddressCode::Valid;
}

// Expects a parsed address. A V address comes out in its M form, because parsing has already
// converted it.
std::u16string EgdNormalForm(const EgdAddress& address) {
  std::u16string text(1, address.kind == EgdKind::Producer ? u'P' : u'C');
  auto number = [&text](std::int64_t n) {
    const std::string digits = std::to_string(n);
    text.append(digits.begin(), digits.end());
  };
  number(address.exchangeId);
  text += u':';
  number(address.rangeIndex + 1);
  text += u':';
  // Drops the "%" that the parser put in front of the letters.
  text += ReferenceText(address.reference).substr(1);
  number(address.point);
  // One row is written with a single bracket, so "[1][5]" becomes "[5]", which parses back to the
  // same rows and columns. A scalar has -1 rows and gets no suffix.
  if (address.rows == 1) {
    text += u" [";
    number(address.columns);
    text += u']';
  } else if (address.IsArray()) {
    text += u" [";
    number(address.rows);
    text += u"][";
    number(address.columns);
    text += u']';
  }
  return text;
}

}  // namespace nx::ge::egd
