#include "common/xml/xml_names.h"

#include <array>
#include <string_view>

#include "common/xml/libxml_ptr.h"
#include "platform/text/utf.h"

namespace nx::xml {

namespace {

std::string Utf8(const WCHAR* text) {
  return nx::text::Utf16ToUtf8(text ? std::u16string_view(text) : std::u16string_view());
}

bool IsNcName(const std::string& name) { return !name.empty() && xmlValidateNCName(Chars(name), 0) == 0; }

// A name of ASCII letters, digits, '_', '-' and '.', not starting with a digit, '-' or '.',
// is an NCName: the names a program looks elements up by are such, and need neither a
// conversion character by character nor the parser's check. Empty or null is not one.
bool IsAsciiNcName(const WCHAR* text) {
  if (text == nullptr || *text == 0) return false;
  const auto letter = [](WCHAR c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_'; };
  if (!letter(*text)) return false;
  for (const WCHAR* c = text + 1; *c != 0; ++c) {
    if (!letter(*c) && !(*c >= u'0' && *c <= u'9') && *c != u'-' && *c != u'.') return false;
  }
  return true;
}

std::string AsciiText(const WCHAR* text) {
  std::string ascii(nx::text::Length(text), '\0');
  for (std::size_t i = 0; i < ascii.size(); ++i) ascii[i] = static_cast<char>(text[i]);
  return ascii;
}

// The pieces of a node's name as NodeName spells it: prefix, colon, local name.
std::array<std::string_view, 3> NamePieces(const xmlNode* node) {
  const bool prefixed = node->ns != nullptr && node->ns->prefix != nullptr;
  return {prefixed ? Text(node->ns->prefix) : "", prefixed ? ":" : "", Text(node->name)};
}

std::size_t Length(const std::array<std::string_view, 3>& pieces) {
  return pieces[0].size() + pieces[1].size() + pieces[2].size();
}

char CharAt(const std::array<std::string_view, 3>& pieces, std::size_t at) {
  for (const std::string_view piece : pieces) {
    if (at < piece.size()) return piece[at];
    at -= piece.size();
  }
  return 0;
}

}  // namespace

std::optional<ElementName> ValidElementName(const WCHAR* prefix, const WCHAR* name) {
  const bool noPrefix = prefix == nullptr || *prefix == 0;
  if (IsAsciiNcName(name) && (noPrefix || IsAsciiNcName(prefix)))
    return ElementName{AsciiText(prefix), AsciiText(name)};
  ElementName element{Utf8(prefix), Utf8(name)};
  if (!IsNcName(element.localName) || !(element.prefix.empty() || IsNcName(element.prefix))) return std::nullopt;
  return element;
}

bool IsValidElementName(const WCHAR* prefix, const WCHAR* name) { return ValidElementName(prefix, name).has_value(); }

std::string QualifiedName(const WCHAR* prefix, const WCHAR* name) {
  std::string qualified = Utf8(prefix);
  if (!qualified.empty()) qualified += ':';
  return qualified + Utf8(name);
}

bool IsValidAttributeName(const WCHAR* name) {
  const std::string text = Utf8(name);
  return !text.empty() && xmlValidateQName(Chars(text), 0) == 0;
}

std::string NodeName(const xmlNode* node) {
  std::string name;
  if (node->ns != nullptr && node->ns->prefix != nullptr) name = std::string(Text(node->ns->prefix)) + ':';
  return name + Text(node->name);
}

bool SameNodeName(const xmlNode* a, const xmlNode* b) {
  // A read document keeps each name once: the same text and namespace node spell alike.
  if (a->name == b->name && a->ns == b->ns) return true;
  const auto first = NamePieces(a);
  const auto second = NamePieces(b);
  const std::size_t length = Length(first);
  if (length != Length(second)) return false;
  for (std::size_t at = 0; at < length; ++at) {
    if (CharAt(first, at) != CharAt(second, at)) return false;
  }
  return true;
}

}  // namespace nx::xml
