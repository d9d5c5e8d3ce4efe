#include "drivers/plc_protocols/drv_triconex_tcp/alias_import.h"

#include "common/xml/xml_file.h"
#include "drivers/kit/jobs/tag_builder.h"
#include "drivers/plc_protocols/drv_triconex_tcp/strings.h"
#include "drivers/plc_protocols/drv_triconex_tcp/system_tags.h"

namespace nx::triconex {
namespace {

constexpr int kHighestPathBin = 99;
constexpr int kHighestPathOffset = 9999;

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f'; }

// The digits at `at` (at least one, at most `most` of them when `most` is not 0) as a number no
// larger than `highest`; `at` moves past them.
std::optional<int> Number(std::u16string_view text, std::size_t& at, std::size_t most, int highest) {
  const std::size_t start = at;
  int value = 0;
  while (at < text.size() && IsDigit(text[at]) && (most == 0 || at - start < most)) {
    value = value * 10 + (text[at] - u'0');
    if (value > highest) return std::nullopt;
    ++at;
  }
  if (at == start) return std::nullopt;
  return value;
}

std::optional<ItemPlace> ParseItemPath(std::u16string_view path) {
  std::size_t at = path.find(u':');
  if (at == std::u16string_view::npos) return std::nullopt;
  ++at;
  const std::optional<int> bin = Number(path, at, 2, kHighestPathBin);
  if (!bin || at >= path.size() || path[at] != u':') return std::nullopt;
  ++at;
  const std::optional<int> offset = Number(path, at, 0, kHighestPathOffset);
  if (!offset) return std::nullopt;
  for (; at < path.size(); ++at) {
    if (!IsBlank(path[at])) return std::nullopt;
  }
  return ItemPlace{*bin, *offset};
}

std::u16string Attribute(IXmlFile& xml, void* element, const WCHAR* name) {
  CString value;
  if (!xml.ReadAttribute(element, name, value)) return {};
  return std::u16string(static_cast<const WCHAR*>(value));
}

void ImportAlias(IXmlFile& xml, void* alias, kit::TagBuilder& builder, std::vector<ImportNote>& notes) {
  const std::u16string name = Attribute(xml, alias, u"name");
  if (!ValidAliasName(name)) {
    notes.push_back({strings::kImportBadName, name});
    return;
  }
  const std::u16string path = Attribute(xml, alias, u"itemPath");
  const ItemPathCheck check = CheckItemPath(path);
  if (!check.place) {
    notes.push_back({check.error, path});
    return;
  }
  AddBinTag(builder, CString(), CString(name.c_str()), check.place->bin, check.place->offset, CString());
}

}  // namespace

ItemPathCheck CheckItemPath(std::u16string_view path) {
  const std::optional<ItemPlace> place = ParseItemPath(path);
  if (!place) return {std::nullopt, strings::kImportBadItemPath};
  if (place->bin >= kBinCount) return {std::nullopt, strings::kImportBadBin};
  if (place->offset > BinOf(place->bin).highestOffset) return {std::nullopt, strings::kImportBadOffset};
  return {place, 0};
}

bool ValidAliasName(std::u16string_view name) {
  if (name.empty() || !(IsLetter(name.front()) || IsDigit(name.front()))) return false;
  for (const char16_t c : name) {
    if (!IsLetter(c) && !IsDigit(c) && c != u'_') return false;
  }
  return true;
}

void ImportAliases(IXmlFile& xml, std::u16string_view file, std::u16string_view node, kit::TagBuilder& builder,
                   std::vector<ImportNote>& notes) {
  void* root = xml.CountElements(nullptr, nullptr, u"Matrikon.OPC.Tcnx") > 0
                   ? xml.GetElement(nullptr, nullptr, u"Matrikon.OPC.Tcnx", false)
                   : nullptr;
  void* groups = root != nullptr ? xml.GetElement(root, nullptr, u"PSTAliasGroup", false) : nullptr;
  void* group = groups != nullptr ? xml.GetElement(groups, nullptr, u"PSTAliasGroup", false) : nullptr;
  if (group == nullptr) {
    notes.push_back({strings::kImportBadFormat, std::u16string(file)});
    return;
  }
  while (group != nullptr && Attribute(xml, group, u"name") != node) group = xml.GetNextElement(group, false);
  if (group == nullptr) {
    notes.push_back({strings::kImportNodeNotFound, std::u16string(node)});
    return;
  }
  int count = 0;
  for (void* alias = xml.GetElement(group, nullptr, u"PSTAlias", false); alias != nullptr;
       alias = xml.GetNextElement(alias, false)) {
    if (++count % 2 == 1) ImportAlias(xml, alias, builder, notes);
  }
}

std::vector<ImportNote> GenerateTags(const GenerationRequest& request, kit::TagBuilder& builder) {
  std::vector<ImportNote> notes;
  if (request.file.empty() && !request.deviceSystemTags && !request.driverSystemTags) {
    notes.push_back({strings::kImportNothingAsked, {}});
    return notes;
  }
  if (!request.file.empty() && request.node.empty()) {
    notes.push_back({strings::kImportNoNode, {}});
    return notes;
  }
  if (!request.file.empty()) {
    CXmlFile xml;
    if (xml.Open(request.file.c_str(), IXmlFile::modeRead, nullptr)) {
      ImportAliases(xml, request.file, request.node, builder, notes);
      xml.Close();
    } else {
      notes.push_back({strings::kImportOpenFailed, request.file});
    }
  }
  if (request.deviceSystemTags && request.model == Model::Tricon) AddDeviceSystemTags(builder);
  if (request.driverSystemTags) AddDriverSystemTags(builder);
  return notes;
}

}  // namespace nx::triconex
