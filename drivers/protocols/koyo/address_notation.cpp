#include "drivers/protocols/koyo/address_notation.h"

#include <algorithm>
#include <string>

namespace nx::koyo {
namespace {

using protocols::ArrayDimensions;
using protocols::SuffixRead;
using protocols::TextCursor;

constexpr std::uint64_t kNumberCap = UINT32_MAX;

// The prefixes in the order of each driver's own tables of areas.
constexpr std::u16string_view kDirectNetPrefixes[] = {u"X",  u"Y",  u"C",  u"S",  u"T", u"CT", u"SP",
                                                      u"GX", u"GY", u"SR", u"IO", u"R", u"V"};
constexpr std::u16string_view kKSequencePrefixes[] = {u"X", u"Y", u"GX", u"GY", u"C", u"S", u"T", u"CT", u"SP", u"V"};
constexpr std::u16string_view kEcomPrefixes[] = {u"X", u"Y", u"C", u"S", u"SP", u"T", u"CT", u"GX", u"GY", u"V"};

bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (protocols::UpperAscii(text[i]) != prefix[i]) return false;
  }
  return true;
}

// The length of the longest prefix that starts the text; 0 for none.
std::size_t ReadPrefix(std::u16string_view text, const AddressNotation& notation, AddressParts& parts) {
  std::size_t length = 0;
  for (std::size_t i = 0; i < notation.prefixes.size(); ++i) {
    const std::u16string_view prefix = notation.prefixes[i];
    if (prefix.size() > length && StartsWithNoCase(text, prefix)) {
      parts.prefix = i;
      length = prefix.size();
    }
  }
  return length;
}

// Only blanks (where they count) to the end.
PartsRead EndsHere(TextCursor& cursor, bool blanks) {
  if (blanks) cursor.SkipBlanks();
  return cursor.AtEnd() ? PartsRead::Read : PartsRead::Syntax;
}

// The octal digits, with the blanks between them where blanks count, within the limits.
bool ReadNumber(TextCursor& cursor, const AddressNotation& notation, bool blanks, AddressParts& parts,
                std::size_t& digits) {
  std::uint64_t octal = 0;
  std::uint64_t decimal = 0;
  for (;;) {
    if (blanks) cursor.SkipBlanks();
    const char16_t c = cursor.Peek();
    if (cursor.AtEnd() || c < u'0' || c > u'7') break;
    cursor.Advance();
    const auto digit = static_cast<unsigned>(c - u'0');
    octal = std::min(octal * 8 + digit, kNumberCap);
    decimal = std::min(decimal * 10 + digit, kNumberCap);
    ++digits;
    if (notation.maxDigits != 0 && digits > notation.maxDigits) return false;
    if (notation.maxOctal != 0 && octal > notation.maxOctal) return false;
    if (notation.maxAsDecimal != 0 && decimal > notation.maxAsDecimal) return false;
  }
  parts.octal = static_cast<std::uint32_t>(octal);
  parts.decimal = static_cast<std::uint32_t>(decimal);
  return true;
}

PartsRead ReadBrackets(TextCursor& cursor, const AddressNotation& notation, bool blanks, AddressParts& parts) {
  ArrayDimensions dimensions;
  switch (protocols::ReadArraySuffix(cursor, notation.brackets, dimensions)) {
    case SuffixRead::Read:
      break;
    case SuffixRead::OutOfRange:
      return PartsRead::DimensionTooLarge;
    default:
      return PartsRead::Syntax;
  }
  parts.brackets = dimensions.oneDimension ? 1 : 2;
  parts.rows = dimensions.rows;
  parts.columns = dimensions.columns;
  return EndsHere(cursor, blanks);
}

// After '.': the number, a length letter, and brackets where they may follow.
PartsRead ReadDot(TextCursor& cursor, const AddressNotation& notation, bool blanks, AddressParts& parts) {
  if (notation.blanksInDot) cursor.SkipBlanks();
  const std::optional<std::uint64_t> number = cursor.Number(notation.dotNumber);
  if (!number) return PartsRead::Syntax;
  parts.dot = true;
  parts.dotNumber = *number;
  const char16_t letter = protocols::UpperAscii(cursor.Peek());
  if (!cursor.AtEnd() && notation.lengthLetters.find(letter) != std::u16string_view::npos) {
    parts.lengthLetter = letter;
    cursor.Advance();
  }
  if (blanks) cursor.SkipBlanks();
  if (notation.bracketsAfterDot && cursor.Peek() == u'[') return ReadBrackets(cursor, notation, blanks, parts);
  return EndsHere(cursor, blanks);
}

}  // namespace

const AddressNotation kDirectNetNotation{
    .prefixes = kDirectNetPrefixes,
    .blanksRemoved = true,
    .number = NumberNeeds::AnyText,
    .restLimit = 40,
    .maxDigits = 5,
    .dotNumber = {.base = 10, .maxDigits = 2},
    .brackets = {.number = {.base = 10, .cap = 1u << 16, .maxDigits = 6}},
};

const AddressNotation kKSequenceNotation{
    .prefixes = kKSequencePrefixes,
    .number = NumberNeeds::Digit,
    .maxOctal = 65535,
    .dotNumber = {.base = 10, .blanks = true},
    .blanksInDot = true,
    .bracketsAfterDot = true,
    .bcdSuffix = true,
    .brackets = {.blanks = true, .number = {.blanks = true}, .limit = 1u << 20, .emptyDimensions = true},
};

const AddressNotation kEcomNotation{
    .prefixes = kEcomPrefixes,
    .number = NumberNeeds::NonBlankText,
    .restLimit = 63,
    .cutRest = true,
    .maxAsDecimal = 65535,
    .dotNumber = {.base = 10, .cap = 1u << 20},
    .lengthLetters = u"HL",
    .brackets = {.blanks = true, .limit = 65535},
};

PartsRead ReadAddressParts(std::u16string_view text, const AddressNotation& notation, AddressParts& parts) {
  parts = AddressParts{};
  const std::size_t prefixLength = ReadPrefix(text, notation, parts);
  if (prefixLength == 0) return PartsRead::Syntax;
  std::u16string_view rest = text.substr(prefixLength);
  if (notation.number == NumberNeeds::AnyText && rest.empty()) return PartsRead::Syntax;
  std::u16string compact;
  if (notation.blanksRemoved) {
    compact = protocols::WithoutBlanks(rest);
    rest = compact;
  } else {
    rest.remove_prefix(std::min(rest.find_first_not_of(u' '), rest.size()));
  }
  if (notation.number == NumberNeeds::NonBlankText && rest.empty()) return PartsRead::Syntax;
  if (notation.restLimit != 0 && rest.size() > notation.restLimit) {
    if (!notation.cutRest) return PartsRead::Syntax;
    rest = rest.substr(0, notation.restLimit);
  }
  const bool blanks = !notation.blanksRemoved;
  TextCursor cursor(rest);
  std::size_t digits = 0;
  if (!ReadNumber(cursor, notation, blanks, parts, digits)) return PartsRead::Syntax;
  if (notation.number == NumberNeeds::Digit && digits == 0) return PartsRead::Syntax;
  if (cursor.AtEnd()) return PartsRead::Read;
  if (cursor.Take(u'.')) return ReadDot(cursor, notation, blanks, parts);
  if (notation.bcdSuffix && cursor.Take(u':')) {
    if (!cursor.TakeNoCase(u'B')) return PartsRead::Syntax;
    parts.bcd = true;
    return EndsHere(cursor, blanks);
  }
  return ReadBrackets(cursor, notation, blanks, parts);
}

}  // namespace nx::koyo
