/*
 * Reads numbers, keywords and array or dot suffixes from UTF-16 text through a cursor, and formats
 * suffixes back to text. The small character tests at the top decide what counts as a blank or a
 * digit, under rules the caller passes. The cursor's methods move the position past what they
 * accept, and the suffix readers are built from them. A suffix that is absent leaves the cursor
 * where it was, but after a syntax or range error it may stand inside the suffix, so a caller that
 * wants to try something else must rewind it.
 */
#include "drivers/protocols/common/text_cursor.h"

#include <algorithm>

namespace nx::protocols {

// Only a to z change; accented and other letters pass through, so comparisons built on this ignore
// case for ASCII alone.
char16_t UpperAscii(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }

std::u16string UpperAscii(std::u16string_view text) {
  std::u16string upper(text);
  for (char16_t& c : upper) c = UpperAscii(c);
  return upper;
}

bool IsBlank(char16_t c, Blanks blanks) {
  switch (blanks) {
    case Blanks::Space:
      return c == u' ';
    case Blanks::SpaceAndTab:
      return c == u' ' || c == u'\t';
    case Blanks::AnyWhiteSpace:
      // Tab to carriage return is the run 0x09 to 0x0D, which also takes in line feed, vertical
      // tab and form feed.
      return c == u' ' || (c >= u'\t' && c <= u'\r');
  }
  return false;
}

bool HasControlCharacter(std::u16string_view text) {
  return std::any_of(text.begin(), text.end(), [](char16_t c) { return c < u' ' || c == u'\x7F'; });
}

std::u16string WithoutBlanks(std::u16string_view text, Blanks blanks) {
  std::u16string result;
  result.reserve(text.size());
  for (const char16_t c : text) {
    if (!IsBlank(c, blanks)) result += c;
  }
  return result;
}

int DigitValue(char16_t c, const NumberRules& rules) {
  // A decimal digit must also be below the base: in base 8, 7 is accepted and 9 gives -1.
  if (c >= u'0' && c <= u'9') return static_cast<unsigned>(c - u'0') < rules.base ? c - u'0' : -1;
  if (rules.base != 16) return -1;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (rules.lowerCaseHex && c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

bool TextCursor::Take(char16_t c) {
  if (AtEnd() || m_text[m_pos] != c) return false;
  ++m_pos;
  return true;
}

bool TextCursor::TakeNoCase(char16_t c) {
  if (AtEnd() || UpperAscii(m_text[m_pos]) != UpperAscii(c)) return false;
  ++m_pos;
  return true;
}

// The position moves only after the whole word has matched. What follows the word is not looked
// at, so a longer word that starts with it matches too.
bool TextCursor::TakeKeyword(std::u16string_view word) {
  if (m_text.size() - m_pos < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (UpperAscii(m_text[m_pos + i]) != UpperAscii(word[i])) return false;
  }
  m_pos += word.size();
  return true;
}

void TextCursor::SkipBlanks(Blanks blanks) {
  while (!AtEnd() && IsBlank(m_text[m_pos], blanks)) ++m_pos;
}

std::optional<std::uint64_t> TextCursor::Number(const NumberRules& rules) {
  const std::size_t start = m_pos;
  std::uint64_t value = 0;
  std::size_t digits = 0;
  for (;;) {
    // Blanks between digits are passed by looking ahead, and the position moves only when a digit
    // follows. With blanks allowed, "1 2 x" reads as 12 and the cursor stops right after the 2.
    // Blanks before the first digit are not skipped.
    std::size_t at = m_pos;
    if (rules.blanks && digits != 0) {
      while (at < m_text.size() && m_text[at] == u' ') ++at;
    }
    const int digit = at < m_text.size() ? DigitValue(m_text[at], rules) : -1;
    if (digit < 0) break;
    if (rules.maxDigits != 0 && digits >= rules.maxDigits) {
      // One digit too many fails the whole number and takes the cursor back to its start, instead
      // of leaving the rest for the next read.
      m_pos = start;
      return std::nullopt;
    }
    // The cap keeps the value from overflowing however many digits follow.
    const std::uint64_t cap = std::min<std::uint64_t>(rules.cap, UINT64_MAX / 16 - 16);
    // Further digits are still consumed once the cap is reached: with base 10 and cap 100, "250"
    // goes 2, 25, 100.
    value = std::min<std::uint64_t>(value * rules.base + static_cast<unsigned>(digit), cap);
    ++digits;
    m_pos = at + 1;
  }
  if (digits == 0) return std::nullopt;
  return std::min(value, rules.cap);
}

namespace {

// One dimension after its opening bracket.
SuffixRead ReadDimension(TextCursor& cursor, const ArrayRules& rules, std::uint64_t& value) {
  if (rules.blanks) cursor.SkipBlanks();
  const auto number = cursor.Number(rules.number);
  // An empty dimension, where allowed, counts as 0. A number with too many digits also arrives
  // here as none, but its digits are still unread and then fail the test for the closing bracket.
  if (!number && !rules.emptyDimensions) return SuffixRead::Syntax;
  if (rules.blanks) cursor.SkipBlanks();
  if (!cursor.Take(rules.close) && !(rules.openAtEnd && cursor.AtEnd())) return SuffixRead::Syntax;
  value = number.value_or(0);
  // The number was already held to its own cap, so that cap must lie above `limit` for an
  // oversized dimension to be reported.
  return value > rules.limit ? SuffixRead::OutOfRange : SuffixRead::Read;
}

}  // namespace

SuffixRead ReadArraySuffix(TextCursor& cursor, const ArrayRules& rules, ArrayDimensions& dimensions) {
  const std::size_t start = cursor.Position();
  if (rules.blanks) cursor.SkipBlanks();
  if (!cursor.Take(rules.open)) {
    cursor.Rewind(start);
    return SuffixRead::Absent;
  }
  std::uint64_t first = 0;
  if (const SuffixRead read = ReadDimension(cursor, rules, first); read != SuffixRead::Read) return read;
  if (rules.blanks) cursor.SkipBlanks();
  if (!cursor.Take(rules.open)) {
    // A single dimension is stored as columns with one row: [3] gives rows 1, columns 3, while
    // [2][3] gives rows 2, columns 3.
    dimensions = {.oneDimension = true, .rows = 1, .columns = first};
    return SuffixRead::Read;
  }
  dimensions = {.oneDimension = false, .rows = first, .columns = 0};
  return ReadDimension(cursor, rules, dimensions.columns);
}

SuffixRead ReadDotSuffix(TextCursor& cursor, const NumberRules& rules, std::u16string_view lengthLetters,
                         DotSuffix& suffix) {
  if (!cursor.Take(u'.')) return SuffixRead::Absent;
  const auto number = cursor.Number(rules);
  if (!number) return SuffixRead::Syntax;
  suffix = {.number = *number, .letter = 0};
  // The letter is optional and must match in case; any other character stays unread for the
  // caller.
  if (!cursor.AtEnd() && lengthLetters.find(cursor.Peek()) != std::u16string_view::npos) {
    suffix.letter = cursor.Peek();
    cursor.Advance();
  }
  return SuffixRead::Read;
}

std::u16string DecimalText(std::uint64_t value) {
  const std::string narrow = std::to_string(value);
  // Decimal digits are ASCII, so widening each char gives the right UTF-16 unit.
  return std::u16string(narrow.begin(), narrow.end());
}

std::u16string FormatArraySuffix(const ArrayDimensions& dimensions, const ArrayForm& form) {
  std::u16string text;
  if (form.blankBefore) text += u' ';
  // Rows are left out for one dimension, mirroring how ReadArraySuffix fills them in.
  if (!dimensions.oneDimension) {
    text += form.open + DecimalText(dimensions.rows) + form.close;
    if (form.blankBetween) text += u' ';
  }
  text += form.open + DecimalText(dimensions.columns) + form.close;
  return text;
}

}  // namespace nx::protocols
