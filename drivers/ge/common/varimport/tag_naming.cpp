#include "drivers/ge/common/varimport/tag_naming.h"

namespace nx::ge::varimport {
namespace {

constexpr std::size_t kGroupCharacters = 256;
constexpr int kGroupLevels = 7;

struct Replacement {
  std::u16string_view text;
  std::u16string_view by;
};

constexpr Replacement kBeforeLeading[] = {
    {u"\\_", u"\\U_"},
    {u"\\%", u"\\P_"},
    {u"\\$", u"\\D_"},
    {u"\\#", u"\\PD_"},
};

constexpr Replacement kAfterLeading[] = {
    {u"%", u"P_"}, {u"$", u"D_"}, {u"+", u"PL_"}, {u"-", u"M_"}, {u"#", u"PD_"},
    {u"@", u"A_"}, {u"<", u"L_"}, {u">", u"G_"},  {u"=", u"E_"}, {u".", u"U_"},
};

void ReplaceAll(std::u16string& text, const Replacement& replacement) {
  for (std::size_t at = text.find(replacement.text); at != std::u16string::npos;
       at = text.find(replacement.text, at + replacement.by.size()))
    text.replace(at, replacement.text.size(), replacement.by);
}

}  // namespace

std::u16string SanitizeTagName(std::u16string_view name) {
  std::u16string text(name);
  if (text.empty()) return text;
  for (const Replacement& replacement : kBeforeLeading) ReplaceAll(text, replacement);
  if (text.front() == u'_') text.insert(0, u"U");
  for (const Replacement& replacement : kAfterLeading) ReplaceAll(text, replacement);
  return text;
}

std::u16string StructureGroupPath(std::u16string_view dottedName) {
  const std::size_t last = dottedName.rfind(u'.');
  std::u16string parents(dottedName.substr(0, last == std::u16string_view::npos ? 0 : last));
  for (char16_t& c : parents)
    if (c == u'.') c = u'\\';
  parents = SanitizeTagName(parents);
  const std::size_t bracket = parents.find(u'[');
  if (bracket != std::u16string::npos && bracket > 0) parents.insert(0, parents.substr(0, bracket) + u"\\");
  return parents;
}

std::u16string LimitGroupPath(std::u16string path) {
  int separators = 0;
  for (char16_t& c : path)
    if (c == u'\\' && ++separators >= kGroupLevels) c = u'_';
  if (path.size() > kGroupCharacters) path.resize(kGroupCharacters);
  return path;
}

std::u16string JoinGroups(std::u16string_view first, std::u16string_view second) {
  std::u16string path(first);
  path += u'\\';
  path += second;
  return path;
}

std::u16string_view LastPart(std::u16string_view name) {
  const std::size_t last = name.rfind(u'.');
  return last == std::u16string_view::npos ? name : name.substr(last + 1);
}

}  // namespace nx::ge::varimport
