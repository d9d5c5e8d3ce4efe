#include "platform/text/rtf_text.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/text/ansi.h"

namespace nx::text {
namespace {

constexpr std::string_view kRtfStart = "{\\rtf";
constexpr std::string_view kHiddenGroups[] = {"fonttbl", "colortbl", "stylesheet", "info",     "pict",
                                              "object",  "header",   "footer",     "themedata"};

bool IsLetter(char ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); }
bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

int HexValue(char ch) {
  if (IsDigit(ch)) return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

// The character of each 8-bit code.
char16_t FromAnsi(unsigned char byte) {
  static const std::array<char16_t, 256> table = [] {
    std::array<char16_t, 256> codes{};
    for (int code = 0; code < 256; ++code) {
      const std::u16string text = nx::text::AnsiToUtf16(std::string(1, static_cast<char>(code)));
      codes[static_cast<std::size_t>(code)] = text.size() == 1 ? text[0] : u'?';
    }
    return codes;
  }();
  return table[byte];
}

class Reader {
 public:
  explicit Reader(std::string_view rtf) : m_in(rtf) {}

  std::u16string Read() {
    while (m_at < m_in.size()) {
      const char ch = m_in[m_at++];
      switch (ch) {
        case '{':
          ++m_depth;
          if (m_in.substr(m_at, 2) == "\\*") Hide();
          break;
        case '}':
          if (m_hiddenFrom != 0 && m_depth <= m_hiddenFrom) m_hiddenFrom = 0;
          if (m_depth > 0) --m_depth;
          break;
        case '\\':
          ControlSymbolOrWord();
          break;
        case '\r':
        case '\n':
          break;
        default:
          Put(FromAnsi(static_cast<unsigned char>(ch)));
          break;
      }
    }
    return std::move(m_out);
  }

 private:
  void Hide() {
    if (m_hiddenFrom == 0) m_hiddenFrom = m_depth;
  }

  void Put(char16_t ch) {
    if (m_hiddenFrom != 0) return;
    if (m_skipAfterUnicode > 0) {
      --m_skipAfterUnicode;
      return;
    }
    m_out += ch;
  }

  void ControlSymbolOrWord() {
    if (m_at >= m_in.size()) return;
    const char ch = m_in[m_at];
    if (!IsLetter(ch)) {
      ++m_at;
      Symbol(ch);
      return;
    }
    const std::size_t start = m_at;
    while (m_at < m_in.size() && IsLetter(m_in[m_at])) ++m_at;
    const std::string_view word = m_in.substr(start, m_at - start);
    bool negative = false;
    if (m_at < m_in.size() && m_in[m_at] == '-') {
      negative = true;
      ++m_at;
    }
    std::int64_t parameter = 0;
    bool hasParameter = false;
    while (m_at < m_in.size() && IsDigit(m_in[m_at])) {
      if (parameter < 1'000'000) parameter = parameter * 10 + (m_in[m_at] - '0');
      hasParameter = true;
      ++m_at;
    }
    if (negative) parameter = -parameter;
    if (m_at < m_in.size() && m_in[m_at] == ' ') ++m_at;
    Word(word, hasParameter ? parameter : 1);
  }

  void Symbol(char ch) {
    switch (ch) {
      case '\\':
      case '{':
      case '}':
        Put(static_cast<char16_t>(ch));
        break;
      case '~':
        Put(u' ');
        break;
      case '*':
        Hide();
        break;
      case '\'': {
        const int high = m_at < m_in.size() ? HexValue(m_in[m_at]) : -1;
        const int low = m_at + 1 < m_in.size() ? HexValue(m_in[m_at + 1]) : -1;
        if (high < 0 || low < 0) {
          m_at += high < 0 ? 0 : 1;  // a cut escape gives nothing
          break;
        }
        m_at += 2;
        Put(FromAnsi(static_cast<unsigned char>(high * 16 + low)));
        break;
      }
      default:
        break;
    }
  }

  void Word(std::string_view word, std::int64_t parameter) {
    for (const std::string_view hidden : kHiddenGroups) {
      if (word == hidden) return Hide();
    }
    if (word == "par" || word == "line") {
      Put(u'\r');
      Put(u'\n');
    } else if (word == "tab") {
      Put(u'\t');
    } else if (word == "uc") {
      m_unicodeSkip = parameter < 0 ? 0 : static_cast<int>(std::min<std::int64_t>(parameter, 8));
    } else if (word == "u") {
      Put(static_cast<char16_t>(static_cast<std::uint16_t>(parameter)));
      if (m_hiddenFrom == 0) m_skipAfterUnicode = m_unicodeSkip;
    }
  }

  std::string_view m_in;
  std::size_t m_at = 0;
  std::u16string m_out;
  std::int64_t m_depth = 0;
  std::int64_t m_hiddenFrom = 0;  // the depth of the group being left out; 0: none
  int m_unicodeSkip = 1;          // characters that stand in for each \u character
  int m_skipAfterUnicode = 0;
};

}  // namespace

std::u16string RtfToText(std::string_view rtf) {
  if (!rtf.starts_with(kRtfStart)) return nx::text::AnsiToUtf16(rtf);
  return Reader(rtf).Read();
}

}  // namespace nx::text
