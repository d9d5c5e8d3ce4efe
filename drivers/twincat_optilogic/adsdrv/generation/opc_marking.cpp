#include "drivers/twincat_optilogic/adsdrv/generation/opc_marking.h"

#include <algorithm>

#include "drivers/kit/text/text_cursor.h"
#include "platform/mfc/cstring_view.h"
#include "platform/text/compare.h"

namespace nx::adsdrv {
namespace {

constexpr std::u16string_view kOpc = u"OPC";
constexpr std::u16string_view kOpcFilter = u"OPC_FILTER";
constexpr std::u16string_view kOpcAccess = u"OPC_PROP[0005]";

bool IsWhite(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

std::u16string_view Trimmed(std::u16string_view text) {
  while (!text.empty() && IsWhite(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsWhite(text.back())) text.remove_suffix(1);
  return text;
}

std::u16string WithoutSpaces(std::u16string_view text) {
  std::u16string out(text);
  std::erase(out, u' ');
  return out;
}

bool Contains(std::u16string_view text, std::u16string_view part) { return text.find(part) != text.npos; }

bool SameNoCase(std::u16string_view a, std::u16string_view b) { return nx::text::CompareNoCase(a, b) == 0; }

// Whether an upper-cased property name, once without spaces, is `name`.
bool NamedAfterSpaces(std::u16string_view upperName, std::u16string_view name) {
  return Contains(upperName, name) && SameNoCase(WithoutSpaces(upperName), name);
}

// The access a value of property 5 gives; 0 for a value that gives none.
std::uint8_t AccessOf(std::u16string_view value) {
  const std::u16string_view trimmed = Trimmed(value);
  if (trimmed == u"1") return kOpcReadOnly;
  if (trimmed == u"2") return kOpcWriteOnly;
  return 0;
}

// Property 5 counts also when its name has spaces inside ("OPC_PROP [0005]").
bool IsAccessProperty(const TpyProperty& property) {
  return SameNoCase(WithoutSpaces(ViewOf(property.name)), kOpcAccess);
}

}  // namespace

bool MembersPassOpcFilter(std::span<const TpyProperty> properties, bool parentMark, std::u16string_view filter) {
  if (properties.empty()) return parentMark;
  bool filterOk = filter.empty();
  bool marked = false;
  for (const TpyProperty& property : properties) {
    const std::u16string name = nx::kit::UpperAscii(ViewOf(property.name));
    if (Contains(name, kOpcFilter)) {
      if (!NamedAfterSpaces(name, kOpcFilter)) continue;
      if (SameNoCase(Trimmed(ViewOf(property.value)), filter)) {
        filterOk = true;
        if (marked) break;
      }
    } else if (NamedAfterSpaces(name, kOpc)) {
      if (SameNoCase(WithoutSpaces(ViewOf(property.value)), u"1")) {
        marked = true;
        if (filterOk) break;
      }
    }
  }
  return marked && filterOk;
}

std::uint8_t GetMemberOpcAccess(std::span<const TpyProperty> properties, std::uint8_t parentAccess) {
  if (properties.empty()) return parentAccess;
  for (const TpyProperty& property : properties) {
    if (!IsAccessProperty(property)) continue;
    if (const std::uint8_t access = AccessOf(ViewOf(property.value)); access != 0) return access;
  }
  return kOpcReadWrite;
}

std::uint8_t SymbolOpcAccess(std::span<const TpyProperty> properties) {
  const auto found = std::find_if(properties.begin(), properties.end(), IsAccessProperty);
  if (found == properties.end()) return kOpcReadWrite;
  const std::uint8_t access = AccessOf(ViewOf(found->value));
  return access != 0 ? access : kOpcReadWrite;
}

bool PassesOpcFilter(std::u16string_view comment, std::u16string_view filter) {
  const std::u16string upper = nx::kit::UpperAscii(comment);
  bool filterOk = filter.empty();
  if (const std::size_t at = upper.find(kOpcFilter); at != upper.npos) {
    if (SameNoCase(ExtractMarkerValue(upper, at), filter)) filterOk = true;
  }
  if (!Contains(upper, kOpc)) return false;
  const std::u16string packed = WithoutSpaces(upper);
  if (!Contains(packed, u"OPC:1:") && !Contains(packed, u"OPC:1)")) return false;
  return filterOk;
}

std::uint8_t GetOpcAccessRights(std::u16string_view comment) {
  const std::u16string upper = nx::kit::UpperAscii(comment);
  const std::size_t at = upper.find(kOpcAccess);
  if (at == upper.npos) return kOpcReadWrite;
  const std::uint8_t access = AccessOf(ExtractMarkerValue(upper, at));
  return access != 0 ? access : kOpcReadWrite;
}

std::u16string ExtractMarkerValue(std::u16string_view text, std::size_t position) {
  const std::size_t c1 = text.find(u':', position);
  if (c1 == text.npos) return {};
  const std::size_t c2 = text.find(u':', c1 + 1);
  const std::size_t c3 = text.find(u')', c1 + 1);
  std::size_t end = c2;
  if (c3 != text.npos && (c2 == text.npos || c3 < c2)) end = c3;
  if (end == text.npos) return {};
  return std::u16string(Trimmed(text.substr(c1 + 1, end - c1 - 1)));
}

std::u16string_view StripCommentMarker(std::u16string_view comment) { return comment.substr(0, comment.find(u'~')); }

}  // namespace nx::adsdrv
