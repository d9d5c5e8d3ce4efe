// Reading the text of tag addresses and device IDs: a cursor over UTF-16 text that takes
// single characters, case-insensitive keywords and numbers of a base with a digit limit and a
// cap, and the suffixes many address grammars share (a bit after '.', a string length, array
// dimensions "[c]" / "[r][c]" or "{c}" / "{r}{c}"). What a driver accepts of them is the
// driver's choice: the rules say where blanks may stand, how large numbers may grow and which
// brackets enclose the dimensions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nx::protocols {

// ASCII letters in upper case; every other character as it is.
char16_t UpperAscii(char16_t c);
std::u16string UpperAscii(std::u16string_view text);

// Which characters count as blanks where a grammar ignores them.
enum class Blanks : std::uint8_t {
  Space,         // ' '
  SpaceAndTab,   // ' ' and '\t'
  AnyWhiteSpace  // ' ' and '\t' to '\r'
};
bool IsBlank(char16_t c, Blanks blanks);

// The text with every blank removed, for grammars that allow blanks anywhere.
std::u16string WithoutBlanks(std::u16string_view text, Blanks blanks = Blanks::Space);

// Whether the text holds a control character (NUL to U+001F, or DEL), which no address or
// device ID takes: a NUL would end the text early where it is read as a C string.
bool HasControlCharacter(std::u16string_view text);

struct NumberRules {
  unsigned base = 10;              // 8, 10 or 16
  std::uint64_t cap = UINT32_MAX;  // a larger number reads as the cap (at most UINT64_MAX / 16 - 16)
  std::size_t maxDigits = 0;       // more digits fail the number; 0: any count
  bool lowerCaseHex = false;       // 'a' to 'f' are digits too
  bool blanks = false;             // blanks (' ') between digits are passed over ("1 7" is 17)
};

class TextCursor {
 public:
  explicit TextCursor(std::u16string_view text) : m_text(text) {}

  bool AtEnd() const { return m_pos >= m_text.size(); }
  char16_t Peek() const { return AtEnd() ? u'\0' : m_text[m_pos]; }
  void Advance() {
    if (!AtEnd()) ++m_pos;
  }
  std::size_t Position() const { return m_pos; }
  void Rewind(std::size_t position) { m_pos = position < m_text.size() ? position : m_text.size(); }
  std::u16string_view Rest() const { return m_text.substr(m_pos); }
  std::u16string_view Text() const { return m_text; }

  // The character `c` next: taken.
  bool Take(char16_t c);
  // `c` (an ASCII letter) in either case.
  bool TakeNoCase(char16_t c);
  // `word` in any case of its ASCII letters.
  bool TakeKeyword(std::u16string_view word);
  void SkipBlanks(Blanks blanks = Blanks::Space);

  // One or more digits of the rules' base; nothing (and the cursor where it was) when there
  // is none or there are more than maxDigits. Blanks after the last digit stay unread.
  std::optional<std::uint64_t> Number(const NumberRules& rules = {});

 private:
  std::u16string_view m_text;
  std::size_t m_pos = 0;
};

// The value of `c` as a digit of the rules' base, or -1.
int DigitValue(char16_t c, const NumberRules& rules);

// The outcome of reading an optional suffix.
enum class SuffixRead : std::uint8_t {
  Absent,     // the suffix does not start here; the cursor has not moved
  Read,       // read whole
  Syntax,     // started but malformed
  OutOfRange  // a number above the rules' limit
};

struct ArrayRules {
  char16_t open = u'[';
  char16_t close = u']';
  bool blanks = false;               // blanks before, inside and between the brackets
  NumberRules number = {};           // of the dimensions
  std::uint64_t limit = UINT64_MAX;  // a larger dimension is OutOfRange
  bool openAtEnd = false;            // the last bracket may stay open at the end of the text
  bool emptyDimensions = false;      // "[]" (blanks inside it aside) is a dimension of 0
};

struct ArrayDimensions {
  bool oneDimension = false;  // "[c]": one row of c
  std::uint64_t rows = 0;     // 1 for one dimension
  std::uint64_t columns = 0;
};

// "[c]" or "[r][c]" (or the rules' brackets).
SuffixRead ReadArraySuffix(TextCursor& cursor, const ArrayRules& rules, ArrayDimensions& dimensions);

// "." and a number (a bit, or a string length when a letter of `lengthLetters` follows, such as
// "H" or "L"). `letter` is 0 for a bit.
struct DotSuffix {
  std::uint64_t number = 0;
  char16_t letter = 0;
};
SuffixRead ReadDotSuffix(TextCursor& cursor, const NumberRules& rules, std::u16string_view lengthLetters,
                         DotSuffix& suffix);

// The normal form of array dimensions: " [c]" or " [r][c]" (or without the blank before, or
// with a blank between the brackets), one dimension shown as such when `oneDimension`.
struct ArrayForm {
  bool blankBefore = true;
  bool blankBetween = false;
  char16_t open = u'[';
  char16_t close = u']';
};
std::u16string FormatArraySuffix(const ArrayDimensions& dimensions, const ArrayForm& form = {});

std::u16string DecimalText(std::uint64_t value);

}  // namespace nx::protocols
