#include "common/xml/selection_namespaces.h"

#include <string_view>

#include "common/xml/libxml_ptr.h"
#include "platform/text/utf.h"

namespace nx::xml {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

class DeclarationReader {
 public:
  explicit DeclarationReader(std::string_view text) : text_(text) {}

  bool AtEnd() {
    SkipSpaces();
    return pos_ == text_.size();
  }

  // One declaration; the prefix is empty for a default namespace declaration.
  bool Read(std::string& prefix, std::string& uri) {
    if (!Take("xmlns")) return false;
    prefix.clear();
    if (Take(":")) {
      const std::size_t start = pos_;
      while (pos_ < text_.size() && !IsSpace(text_[pos_]) && text_[pos_] != '=') ++pos_;
      prefix = text_.substr(start, pos_ - start);
      if (prefix.empty() || xmlValidateNCName(Chars(prefix), 0) != 0) return false;
    }
    SkipSpaces();
    if (!Take("=")) return false;
    SkipSpaces();
    if (pos_ == text_.size() || (text_[pos_] != '\'' && text_[pos_] != '"')) return false;
    const char quote = text_[pos_++];
    const std::size_t end = text_.find(quote, pos_);
    if (end == std::string_view::npos) return false;
    uri = text_.substr(pos_, end - pos_);
    pos_ = end + 1;
    return true;
  }

 private:
  void SkipSpaces() {
    while (pos_ < text_.size() && IsSpace(text_[pos_])) ++pos_;
  }
  bool Take(std::string_view word) {
    if (text_.substr(pos_, word.size()) != word) return false;
    pos_ += word.size();
    return true;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace

std::optional<NamespaceBindings> ParseNamespaceDeclarations(const CStringArray& declarations) {
  NamespaceBindings bindings;
  for (INT_PTR i = 0; i < declarations.GetSize(); ++i) {
    const std::string text = nx::text::Utf16ToUtf8(static_cast<const WCHAR*>(declarations[i]));
    DeclarationReader reader(text);
    while (!reader.AtEnd()) {
      std::string prefix;
      std::string uri;
      if (!reader.Read(prefix, uri)) return std::nullopt;
      if (!prefix.empty()) bindings.emplace_back(std::move(prefix), std::move(uri));
    }
  }
  return bindings;
}

}  // namespace nx::xml
