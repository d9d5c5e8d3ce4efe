/*
 * Cleans server browse names into tag and group names, and translates between filter entries and
 * VARTYPEs. One helper cleans both kinds of name; path building passes each level below the root
 * through it and gives up on the first that fails. The two filter lookups share one table,
 * searched by name without regard to case, or by element type.
 */
#include "drivers/clients/opclink/import_names.h"

#include <array>
#include <utility>

#include "platform/com/variant.h"
#include "platform/text/compare.h"

namespace nx::opclink {
namespace {

constexpr std::u16string_view kArraySuffix = u" Array";

constexpr std::array<std::pair<std::u16string_view, VARTYPE>, 11> kTypeNames{{
    {u"Boolean", VT_BOOL},
    {u"Byte", VT_UI1},
    {u"Char", VT_I1},
    {u"Word", VT_UI2},
    {u"Short", VT_I2},
    {u"DWord", VT_UI4},
    {u"Long", VT_I4},
    {u"Float", VT_R4},
    {u"Double", VT_R8},
    {u"String", VT_BSTR},
    {u"Date", VT_DATE},
}};

std::optional<std::u16string> Sanitize(std::u16string_view name, bool group) {
  if (name.size() > kMaxTagNameLength) return std::nullopt;
  std::u16string text(name);
  for (char16_t& c : text) {
    if (c == u'.' || c == u'"' || (group && c == u'\\')) c = u'_';
  }
  // Tested after the replacements, so a leading period ends up as 0 too: ".a" becomes "_a", then
  // "0a".
  if (!text.empty() && text.front() == u'_') text.front() = u'0';
  return text;
}

}  // namespace

std::optional<std::u16string> SanitizeTagName(std::u16string_view name) { return Sanitize(name, false); }

std::optional<std::u16string> SanitizeGroupName(std::u16string_view name) { return Sanitize(name, true); }

std::optional<std::u16string> BuildGroupPath(std::span<const std::u16string> path) {
  std::u16string joined;
  std::size_t levels = 0;
  std::size_t lastLevel = 0;  // where the last level starts in `joined`
  for (std::size_t i = 1; i < path.size(); ++i) {
    const std::optional<std::u16string> name = SanitizeGroupName(path[i]);
    if (!name) return std::nullopt;
    if (levels < kMaxGroupLevels) {
      if (levels > 0) joined += u'\\';
      lastLevel = joined.size();
      joined += *name;
      ++levels;
    } else {
      // lastLevel still marks the start of the eighth name, so a ninth "i" after "h" gives "h_i",
      // and the check below measures that whole merged level, underscores included.
      joined += u'_';
      joined += *name;
      if (joined.size() - lastLevel > kMaxTagNameLength) return std::nullopt;
    }
  }
  return joined;
}

VARTYPE FilterNameToVarType(std::u16string_view name) {
  VARTYPE array = VT_EMPTY;
  // Strictly longer, so a bare " Array" keeps its text and matches no type.
  if (name.size() > kArraySuffix.size() &&
      text::CompareNoCase(name.substr(name.size() - kArraySuffix.size()), kArraySuffix) == 0) {
    name.remove_suffix(kArraySuffix.size());
    array = VT_ARRAY;
  }
  for (const auto& [spelling, type] : kTypeNames) {
    if (text::CompareNoCase(name, spelling) == 0) return static_cast<VARTYPE>(type | array);
  }
  // An unknown name loses its array flag as well: "Foo Array" gives plain VT_EMPTY.
  return VT_EMPTY;
}

std::u16string VarTypeToFilterName(VARTYPE type) {
  const auto element = static_cast<VARTYPE>(type & ~VT_ARRAY);
  for (const auto& [spelling, known] : kTypeNames) {
    if (known == element) return std::u16string(spelling) + std::u16string((type & VT_ARRAY) != 0 ? kArraySuffix : u"");
  }
  return u"Native";
}

}  // namespace nx::opclink
