#include "drivers/modbus/common/address_text.h"

#include <algorithm>

namespace nx::modbus_address {
namespace {

// Numbers are kept below this while they are read, so that no digit count overflows them.
constexpr std::uint64_t kNumberCap = 0xFFFFFFFFull;

int DigitValue(char16_t c, unsigned base) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (base == 16 && c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

class Cursor {
 public:
  explicit Cursor(std::u16string_view text) : m_text(text) {}

  bool AtEnd() const { return m_pos >= m_text.size(); }
  char16_t Peek() const { return AtEnd() ? u'\0' : m_text[m_pos]; }
  void Advance() { m_pos = std::min(m_pos + 1, m_text.size()); }
  bool Take(char16_t c) {
    if (AtEnd() || m_text[m_pos] != c) return false;
    ++m_pos;
    return true;
  }
  std::size_t Position() const { return m_pos; }
  void Rewind(std::size_t position) { m_pos = position; }
  void SkipBlanks() {
    while (!AtEnd() && m_text[m_pos] == u' ') ++m_pos;
  }
  // One or more digits of `base`; false when there is none.
  bool Number(unsigned base, std::uint32_t& value) {
    std::uint64_t result = 0;
    const std::size_t start = m_pos;
    for (int digit; !AtEnd() && (digit = DigitValue(m_text[m_pos], base)) >= 0; ++m_pos) {
      result = std::min(result * base + static_cast<unsigned>(digit), kNumberCap);
    }
    value = static_cast<std::uint32_t>(result);
    return m_pos > start;
  }

 private:
  std::u16string_view m_text;
  std::size_t m_pos = 0;
};

bool IsAreaDigit(char16_t c) { return c == u'0' || c == u'1' || c == u'3' || c == u'4'; }

std::optional<AddressText> Fail(TextProblem& problem, TextProblem why) {
  problem = why;
  return std::nullopt;
}

// "[" c "]" or "[" r "][" c "]", blanks allowed inside and between the brackets.
bool ReadDimension(Cursor& cursor, std::uint32_t& value, TextProblem& problem) {
  cursor.SkipBlanks();
  if (!cursor.Number(10, value)) return false;
  cursor.SkipBlanks();
  if (!cursor.Take(u']')) return false;
  if (value > kMaxWrittenNumber) {
    problem = TextProblem::OutOfRange;
    return false;
  }
  return true;
}

bool ReadSuffix(Cursor& cursor, AddressText& result, TextProblem& problem) {
  const unsigned base = result.hex ? 16 : 10;
  if (cursor.Take(u'.')) {
    std::uint32_t number = 0;
    if (!cursor.Number(base, number)) return false;
    if (cursor.Peek() == u'H' || cursor.Peek() == u'L') {
      result.suffix = Suffix::String;
      result.stringOrder = cursor.Peek();
      result.stringLength = number;
      cursor.Advance();
      return true;
    }
    if (number >= kBitNumberLimit) return false;
    result.suffix = Suffix::Bit;
    result.bit = number;
    return true;
  }
  if (cursor.Take(u'#')) {
    result.suffix = Suffix::CoilGroup;
    return cursor.Number(10, result.groupBits);
  }
  cursor.SkipBlanks();
  if (!cursor.Take(u'[')) return true;
  result.suffix = Suffix::Array;
  std::uint32_t first = 0;
  if (!ReadDimension(cursor, first, problem)) return false;
  cursor.SkipBlanks();
  if (!cursor.Take(u'[')) {
    result.rows = 1;
    result.columns = first;
    return true;
  }
  result.rows = first;
  return ReadDimension(cursor, result.columns, problem);
}

std::optional<AddressText> ReadAddressAndSuffix(Cursor& cursor, AddressText result, TextProblem& problem) {
  if (!cursor.Number(result.hex ? 16 : 10, result.address)) return Fail(problem, TextProblem::Syntax);
  if (result.address > kMaxWrittenNumber) return Fail(problem, TextProblem::OutOfRange);
  problem = TextProblem::Syntax;
  if (!ReadSuffix(cursor, result, problem)) return std::nullopt;
  cursor.SkipBlanks();
  if (!cursor.AtEnd()) return Fail(problem, TextProblem::Syntax);
  return result;
}

}  // namespace

std::optional<AddressText> ParseAddressText(std::u16string_view text, TextProblem& problem) {
  Cursor cursor(text);
  AddressText result;
  result.writeOnly = cursor.Take(u'W');
  result.hex = cursor.Take(u'H');
  if (!IsAreaDigit(cursor.Peek())) return Fail(problem, TextProblem::Syntax);
  result.area = static_cast<std::uint8_t>(cursor.Peek() - u'0');
  cursor.Advance();
  if (!result.hex) {
    const std::size_t afterArea = cursor.Position();
    cursor.SkipBlanks();
    result.hex = cursor.Take(u'H');
    if (!result.hex) cursor.Rewind(afterArea);  // a decimal address follows its digit directly
  }
  if (result.hex) cursor.SkipBlanks();
  return ReadAddressAndSuffix(cursor, result, problem);
}

std::optional<AddressText> ParsePlainAddressText(std::u16string_view text, TextProblem& problem) {
  Cursor cursor(text);
  return ReadAddressAndSuffix(cursor, AddressText{}, problem);
}

CString FormatAddressText(const AddressForm& form) {
  CString text;
  if (form.plain) {
    text.Format(u"%-5u", form.shownAddress);
  } else if (form.hex) {
    text.Format(u"H%u%05X", form.areaDigit, form.shownAddress);
  } else {
    text.Format(u"%u%05u", form.areaDigit, form.shownAddress);
  }
  switch (form.suffix) {
    case Suffix::None:
      break;
    case Suffix::Bit:
      text.AppendFormat(form.hex ? u".%X" : u".%u", form.shownBit);
      break;
    case Suffix::String:
      text.AppendFormat(form.hex ? u".%X%c" : u".%u%c", form.stringLength, static_cast<WCHAR>(form.stringOrder));
      break;
    case Suffix::Array:
      if (form.blankBeforeArray) text += u' ';
      if (form.rows == 1) {
        text.AppendFormat(u"[%u]", form.columns);
      } else {
        text.AppendFormat(u"[%u][%u]", form.rows, form.columns);
      }
      break;
    case Suffix::CoilGroup:
      text.AppendFormat(u"#%u", form.groupBits);
      break;
  }
  if (form.writeOnly) text.Insert(0, u'W');
  return text;
}

}  // namespace nx::modbus_address
