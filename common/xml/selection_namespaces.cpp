/*
 * Scans the registered declarations with a cursor over their UTF-8 text and gathers the prefixes
 * in one map. ParseNamespaceDeclarations runs a DeclarationReader over each string until AtEnd,
 * and one failed Read discards everything, the bindings already gathered included.
 */
#include "common/xml/selection_namespaces.h"

#include <string_view>

#include "common/xml/libxml_ptr.h"
#include "platform/text/utf.h"

namespace nx::xml {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

class DeclarationReader {
 public:
  explicit DeclarationReader(std::string_view text) : m_text(text) {}

  bool AtEnd() {
    SkipSpaces();
    return m_pos == m_text.size();
  }

  // One declaration; the prefix is empty for a default namespace declaration.
  bool Read(std::string& prefix, std::string& uri) {
    // After a failure the cursor stays where the scan stopped and the outputs may be half set, so
    // the caller has to give up the text. "xmlnsfoo='u'" gets past this word and fails at the
    // equals sign.
    if (!Take("xmlns")) return false;
    prefix.clear();
    if (Take(":")) {
      const std::size_t start = m_pos;
      while (m_pos < m_text.size() && !IsSpace(m_text[m_pos]) && m_text[m_pos] != '=') ++m_pos;
      prefix = m_text.substr(start, m_pos - start);
      if (prefix.empty() || xmlValidateNCName(Chars(prefix), 0) != 0) return false;
    }
    SkipSpaces();
    if (!Take("=")) return false;
    SkipSpaces();
    if (m_pos == m_text.size() || (m_text[m_pos] != '\'' && m_text[m_pos] != '"')) return false;
    const char quote = m_text[m_pos++];
    const std::size_t end = m_text.find(quote, m_pos);
    if (end == std::string_view::npos) return false;
    // Taken as written: entities are not decoded, and the other kind of quote may occur inside.
    uri = m_text.substr(m_pos, end - m_pos);
    m_pos = end + 1;
    return true;
  }

 private:
  void SkipSpaces() {
    while (m_pos < m_text.size() && IsSpace(m_text[m_pos])) ++m_pos;
  }
  bool Take(std::string_view word) {
    // m_pos never exceeds the size, so substr cannot throw; a rest shorter than the word compares
    // unequal.
    if (m_text.substr(m_pos, word.size()) != word) return false;
    m_pos += word.size();
    return true;
  }

  std::string_view m_text;
  std::size_t m_pos = 0;
};

}  // namespace

std::optional<NamespaceBindings> ParseNamespaceDeclarations(const CStringArray& declarations) {
  NamespaceBindings bindings;
  for (INT_PTR i = 0; i < declarations.GetSize(); ++i) {
    const std::string text = nx::text::Utf16ToUtf8(static_cast<const WCHAR*>(declarations[i]));
    // The reader only views the text, which therefore has to live as long as the loop.
    DeclarationReader reader(text);
    while (!reader.AtEnd()) {
      std::string prefix;
      std::string uri;
      if (!reader.Read(prefix, uri)) return std::nullopt;
      if (!prefix.empty()) bindings.insert_or_assign(std::move(prefix), std::move(uri));
    }
  }
  return bindings;
}

}  // namespace nx::xml
