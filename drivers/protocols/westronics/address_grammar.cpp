#include "drivers/protocols/westronics/address_grammar.h"

#include <algorithm>
#include <cstdio>

#include "drivers/protocols/common/text_cursor.h"

namespace nx::westronics {
namespace {

using protocols::DigitValue;
using protocols::NumberRules;
using protocols::TextCursor;
using protocols::UpperAscii;

constexpr std::uint32_t kLongestBitText = 255;
// Numbers of the Ethernet grammar keep growing past any limit; they stop here, well above it.
constexpr std::uint64_t kNumberCap = std::uint64_t{1} << 40;

bool IsAreaDigit(char16_t c) { return c == u'0' || c == u'1' || c == u'3' || c == u'4'; }

void SkipSpaces(TextCursor& in) { in.SkipBlanks(protocols::Blanks::Space); }

// Digits of `base` into `value`; false when there is none. A value past `limit` stops the read
// at once with `overflow` set.
bool ReadDigits(TextCursor& in, unsigned base, std::uint64_t limit, std::uint64_t& value, bool& overflow) {
  const NumberRules rules{.base = base};
  bool any = false;
  value = 0;
  for (int digit = DigitValue(in.Peek(), rules); digit >= 0; digit = DigitValue(in.Peek(), rules)) {
    value = value * base + static_cast<unsigned>(digit);
    in.Advance();
    any = true;
    if (value > limit) {
      overflow = true;
      return true;
    }
  }
  return any;
}

// "[c]" or "[r][c]" of the serial grammar: decimal counts of at most 65536, blanks inside the
// brackets and between them.
bool ReadSerialArray(TextCursor& in, AddressParts& parts) {
  std::uint64_t counts[2] = {0, 0};
  int found = 0;
  while (found < 2 && in.Take(u'[')) {
    SkipSpaces(in);
    bool overflow = false;
    if (!ReadDigits(in, 10, kHighestNumber, counts[found], overflow) || overflow) return false;
    SkipSpaces(in);
    if (!in.Take(u']')) return false;
    ++found;
    SkipSpaces(in);
  }
  if (found == 0) return false;
  parts.rows = found == 1 ? 1 : static_cast<std::uint32_t>(counts[0]);
  parts.columns = static_cast<std::uint32_t>(found == 1 ? counts[0] : counts[1]);
  if (parts.Elements() == 0) parts.rows = parts.columns = 0;
  return true;
}

// The part after "." of the serial grammar: a bit, or a string's length with "H" or "L".
bool ReadSerialDot(TextCursor& in, unsigned base, AddressParts& parts) {
  std::uint64_t value = 0;
  bool overflow = false;
  const bool digits = ReadDigits(in, base, kLongestBitText, value, overflow);
  if (overflow) return false;
  if (in.Take(u'H')) {
    parts.order = StringOrder::HighFirst;
  } else if (in.Take(u'L')) {
    parts.order = StringOrder::LowFirst;
  }
  if (!digits) return false;
  parts.bit = static_cast<std::int32_t>(value);
  SkipSpaces(in);
  if (parts.order == StringOrder::None) return parts.bit < kBitsPerRegister;
  return parts.bit >= 2 && parts.bit <= kLongestString && parts.bit % 2 == 0;
}

// The dimensions of the Ethernet grammar; what follows the last bracket is passed over.
bool ReadEthernetArray(TextCursor& in, AddressParts& parts) {
  std::uint64_t counts[2] = {0, 0};
  int found = 0;
  while (found < 2 && in.Take(u'[')) {
    SkipSpaces(in);
    bool overflow = false;
    if (!ReadDigits(in, 10, kNumberCap, counts[found], overflow) || overflow) return false;
    SkipSpaces(in);
    if (!in.Take(u']')) return false;
    ++found;
  }
  parts.rows = found == 1 ? 1 : static_cast<std::uint32_t>(std::min<std::uint64_t>(counts[0], UINT32_MAX));
  parts.columns = static_cast<std::uint32_t>(std::min<std::uint64_t>(found == 1 ? counts[0] : counts[1], UINT32_MAX));
  return true;
}

}  // namespace

ParsedAddress ParseSerialAddress(std::u16string_view text) {
  const std::u16string upper = UpperAscii(text);
  TextCursor in(upper);
  ParsedAddress result;
  AddressParts& parts = result.parts;
  SkipSpaces(in);
  parts.hex = in.Take(u'H');
  if (!IsAreaDigit(in.Peek())) return result;
  parts.area = static_cast<std::uint8_t>(in.Peek() - u'0');
  in.Advance();
  if (!parts.hex) parts.hex = in.Take(u'H');
  const unsigned base = parts.hex ? 16 : 10;
  std::uint64_t number = 0;
  bool overflow = false;
  if (!ReadDigits(in, base, kHighestNumber, number, overflow)) return result;
  if (overflow) {
    result.outcome = ParseOutcome::OutOfRange;
    return result;
  }
  parts.number = static_cast<std::uint32_t>(number);
  SkipSpaces(in);
  bool good = true;
  if (in.Take(u'.')) {
    good = ReadSerialDot(in, base, parts);
  } else if (in.Peek() == u'[') {
    good = ReadSerialArray(in, parts);
  }
  if (good && in.AtEnd()) result.outcome = ParseOutcome::Ok;
  return result;
}

ParsedAddress ParseEthernetAddress(std::u16string_view text) {
  TextCursor in(text);
  ParsedAddress result;
  AddressParts& parts = result.parts;
  SkipSpaces(in);
  parts.hex = in.Take(u'H');
  if (!IsAreaDigit(in.Peek())) return result;
  parts.area = static_cast<std::uint8_t>(in.Peek() - u'0');
  in.Advance();
  const NumberRules rules{.base = parts.hex ? 16u : 10u, .cap = kNumberCap, .blanks = true};
  const std::optional<std::uint64_t> number = in.Number(rules);
  if (!number) return result;
  SkipSpaces(in);
  std::optional<std::uint64_t> bit;
  if (in.Take(u'.')) {
    bit = in.Number({.base = rules.base, .cap = kNumberCap});
    if (!bit) return result;
    SkipSpaces(in);
  }
  if (in.Peek() == u'[') {
    if (!ReadEthernetArray(in, parts)) return result;
  } else if (!in.AtEnd()) {
    return result;
  }
  result.outcome = ParseOutcome::OutOfRange;
  if (*number < 1 || *number > kHighestNumber) return result;
  parts.number = static_cast<std::uint32_t>(*number);
  if (bit) {
    if (*bit >= static_cast<std::uint64_t>(kBitsPerRegister) || parts.rows != 0) return result;
    parts.bit = static_cast<std::int32_t>(*bit);
  }
  if (parts.rows != 0 || parts.columns != 0) {
    if (parts.Elements() == 0 || parts.number + parts.Elements() - 1 > kHighestNumber) return result;
  }
  result.outcome = ParseOutcome::Ok;
  return result;
}

std::u16string FormatAddress(const AddressParts& parts) {
  char text[64];
  int length = parts.hex ? std::snprintf(text, sizeof text, "H%u%05X", unsigned{parts.area}, parts.number)
                         : std::snprintf(text, sizeof text, "%u%05u", unsigned{parts.area}, parts.number);
  const auto rest = sizeof text - static_cast<std::size_t>(length);
  if (parts.IsArray()) {
    length += parts.rows == 1 ? std::snprintf(text + length, rest, " [%u]", parts.columns)
                              : std::snprintf(text + length, rest, " [%u][%u]", parts.rows, parts.columns);
  } else if (parts.bit >= 0) {
    const char letter = parts.order == StringOrder::HighFirst ? 'H' : parts.order == StringOrder::LowFirst ? 'L' : '\0';
    length += std::snprintf(text + length, rest, parts.hex ? ".%X" : ".%u", static_cast<unsigned>(parts.bit));
    if (letter != '\0') text[length++] = letter;
  }
  return std::u16string(text, text + length);
}

}  // namespace nx::westronics
