#include "common/xml/xml_names.h"

#include "common/xml/libxml_ptr.h"
#include "platform/text/utf.h"

namespace nx::xml {

namespace {

std::string Utf8(const WCHAR* text) {
  return nx::text::Utf16ToUtf8(text ? std::u16string_view(text) : std::u16string_view());
}

bool IsNcName(const std::string& name) { return !name.empty() && xmlValidateNCName(Chars(name), 0) == 0; }

}  // namespace

std::optional<ElementName> ValidElementName(const WCHAR* prefix, const WCHAR* name) {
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

}  // namespace nx::xml
