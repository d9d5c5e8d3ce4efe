#include "drivers/siemens/drv_s7_tcp/address_tokens.h"

#include "drivers/kit/text/text_cursor.h"

namespace nx::s7tcp {
namespace {

constexpr std::size_t kMaxLetters = 8;
constexpr std::size_t kMaxDigits = 6;

bool IsLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsSeparator(char16_t c) { return c == u'.' || c == u','; }

class TokenReader {
 public:
  TokenReader(std::u16string_view text, DATATYPE type) : m_text(text), m_cursor(m_text), m_type(type) {}

  // State A: the area letters, then the first number or (after ':', '.' or ',') type letters.
  std::optional<AddressTokens> Read(bool& typeError) {
    if (!Letters(m_tokens.token1)) return std::nullopt;
    bool read = false;
    if (IsDigit(Next())) {
      read = !m_tokens.token1.empty() && Number();
    } else if (Next() == u':' || IsSeparator(Next())) {
      m_cursor.Advance();
      read = TypeLetters();
    }
    if (!read) return std::nullopt;
    if (m_zeroLengthType) {
      typeError = true;
      return std::nullopt;
    }
    return Finish();
  }

  char16_t Next() const { return m_cursor.Peek(); }

  bool Letters(std::u16string& token) {
    while (IsLetter(Next())) {
      if (token.size() == kMaxLetters) return false;
      token += kit::UpperAscii(Next());
      m_cursor.Advance();
    }
    return true;
  }

  std::optional<std::int64_t> Digits() {
    const std::optional<std::uint64_t> n = m_cursor.Number({.maxDigits = kMaxDigits});
    if (!n || IsDigit(Next())) return std::nullopt;
    return static_cast<std::int64_t>(*n);
  }

  // State N: the offset, or a data block's number, then what follows it.
  bool Number() {
    const std::optional<std::int64_t> n = Digits();
    if (!n) return false;
    if (m_token2Read && m_tokens.rawNumber >= 0) m_tokens.numberAfterTypeToken = true;
    m_tokens.rawNumber = *n;
    const char16_t c = Next();
    if (m_cursor.AtEnd()) return true;
    if (c == u':' || IsLetter(c)) {
      if (c == u':') m_cursor.Advance();
      return TypeLetters();
    }
    m_cursor.Advance();
    if (IsSeparator(c)) return AfterSeparator();
    if (c == u'_') return Underscores();
    if (c == u'[') return Brackets();
    return false;
  }

  // State C: a data block's type token before a number, or a suffix.
  bool TypeLetters() {
    if (m_tokens.dataBlock == 0 && m_tokens.rawNumber >= 0) m_tokens.dataBlock = m_tokens.rawNumber;
    std::u16string letters;
    if (!Letters(letters) || letters.empty()) return false;
    if (IsDigit(Next())) {
      if (m_token2Read) return false;
      m_token2Read = true;
      m_tokens.token2 = std::move(letters);
      return Number();
    }
    if (m_token3Read) return false;
    m_token3Read = true;
    m_tokens.token3 = std::move(letters);
    if (m_cursor.AtEnd()) return true;
    const char16_t c = Next();
    m_cursor.Advance();
    if (IsSeparator(c)) return AfterSeparator();
    if (c == u'_') return Underscores();
    if (c == u'[') return Brackets();
    return false;
  }

  // State D.
  bool AfterSeparator() {
    if (IsLetter(Next())) return TypeLetters();
    if (IsDigit(Next())) return BitOrLength();
    return false;
  }

  // States B and B2: a bit or a length, and a column count after a second separator.
  bool BitOrLength() {
    m_tokens.dotted = true;
    const std::optional<std::int64_t> n = Digits();
    if (!n) return false;
    if (*n == 0 && m_type != DATATYPE_DEFAULT && m_type != DATATYPE_BOOLEAN) m_zeroLengthType = true;
    SetRows(*n);
    if (m_cursor.AtEnd()) return true;
    if (IsLetter(Next())) return TypeLetters();
    if (!IsSeparator(Next())) return false;
    m_cursor.Advance();
    const std::optional<std::int64_t> columns = Digits();
    if (!columns || *columns == 0) return false;
    m_tokens.columns = *columns;
    m_columnsRead = true;
    if (m_cursor.AtEnd()) return true;
    return IsLetter(Next()) && TypeLetters();
  }

  // States R1 to R3: "[r]" or "[r][c]".
  bool Brackets() {
    const std::optional<std::int64_t> rows = Digits();
    if (!rows || *rows == 0 || !m_cursor.Take(u']')) return false;
    SetRows(*rows);
    if (m_cursor.AtEnd()) return true;
    if (!m_cursor.Take(u'[')) return false;
    const std::optional<std::int64_t> columns = Digits();
    if (!columns || *columns == 0 || !m_cursor.Take(u']')) return false;
    m_tokens.columns = *columns;
    m_columnsRead = true;
    return m_cursor.AtEnd();
  }

  // States U1 and U2: "_r" or "_r_c".
  bool Underscores() {
    const std::optional<std::int64_t> rows = Digits();
    if (!rows || *rows == 0) return false;
    SetRows(*rows);
    if (m_cursor.Take(u'_')) {
      const std::optional<std::int64_t> columns = Digits();
      if (!columns || *columns == 0) return false;
      m_tokens.columns = *columns;
      m_columnsRead = true;
    }
    if (m_cursor.AtEnd()) return true;
    return IsLetter(Next()) && TypeLetters();
  }

  void SetRows(std::int64_t rows) {
    m_tokens.rows = rows;
    m_rowsRead = true;
  }

  std::optional<AddressTokens> Finish() {
    if (m_tokens.rawNumber < 0) return std::nullopt;
    if (m_columnsRead && !m_rowsRead) return std::nullopt;
    if (m_type == DATATYPE_STRING && m_columnsRead) return std::nullopt;
    if (m_rowsRead && !m_columnsRead) {
      if ((m_type == DATATYPE_DEFAULT || m_type == DATATYPE_BOOLEAN) && m_tokens.dotted) {
        m_tokens.rawBit = m_tokens.rows;
        m_tokens.rows = 0;
      } else {
        m_tokens.columns = m_tokens.rows;
        m_tokens.rows = 1;
      }
    }
    m_tokens.offset = m_tokens.rawNumber;
    m_tokens.bit = m_tokens.rawBit;
    // Bits count on from bit 0 of the addressed byte into the bytes after it.
    if (m_tokens.bit >= 8 && m_tokens.bit <= 31) {
      m_tokens.offset += m_tokens.bit / 8;
      m_tokens.bit %= 8;
    }
    return m_tokens;
  }

  const std::u16string m_text;
  kit::TextCursor m_cursor;
  const DATATYPE m_type;
  AddressTokens m_tokens;
  bool m_token2Read = false;
  bool m_token3Read = false;
  bool m_rowsRead = false;
  bool m_columnsRead = false;
  bool m_zeroLengthType = false;
};

}  // namespace

std::optional<AddressTokens> ReadAddressTokens(std::u16string_view text, DATATYPE type, bool& typeError) {
  typeError = false;
  const std::u16string compact = kit::WithoutBlanks(text, kit::Blanks::AnyWhiteSpace);
  TokenReader reader(compact, type);
  return reader.Read(typeError);
}

}  // namespace nx::s7tcp
