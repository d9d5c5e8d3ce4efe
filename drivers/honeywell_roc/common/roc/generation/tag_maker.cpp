#include "drivers/honeywell_roc/common/roc/generation/tag_maker.h"

#include <algorithm>
#include <cstdio>

namespace nx::roc {
namespace {

constexpr std::u16string_view kRemoved = u" ~`!@#$%^&*()+={}[]|\\:;\"'<,>.?/";
constexpr std::size_t kCutNameCharacters = 251;

std::u16string Decimal(int value) {
  const std::string text = std::to_string(value);
  return {text.begin(), text.end()};
}

std::u16string RunningNumber(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%05d", value);
  return {text, text + std::char_traits<char>::length(text)};
}

}  // namespace

std::u16string CleanTagName(std::u16string_view name) {
  std::u16string clean;
  for (const char16_t c : name) {
    if (c == u'-') {
      clean.push_back(u'_');
    } else if (kRemoved.find(c) == std::u16string_view::npos) {
      clean.push_back(c);
    }
  }
  clean.erase(0, clean.find_first_not_of(u'_'));
  return clean;
}

RocTagMaker::RocTagMaker(CTagDatabaseContainer& tags, const GenerationRules& rules, const AddressRules& address,
                         bool descriptions, kit::ImportLog log)
    : m_builder(tags, descriptions), m_rules(rules), m_address(address), m_log(std::move(log)) {}

std::u16string RocTagMaker::NameOf(const ParameterRow& row) {
  std::u16string name = CleanTagName(row.name + u"-" + Decimal(row.pointType));
  if (name.size() <= static_cast<std::size_t>(kit::kMaxImportedNameLength)) return name;
  const std::u16string renamed = name.substr(0, kCutNameCharacters) + RunningNumber(m_renamed++);
  kit::LogTagRenamed(m_log, renamed, name, -1, -1);
  return renamed;
}

bool RocTagMaker::Take(const ParameterRow& row) {
  if (row.pointType > m_rules.highestPointType || NameIsOneOf(row.name, m_rules.skippedNames)) return false;
  // No tag name holds a control character.
  if (std::any_of(row.name.begin(), row.name.end(), [](char16_t c) { return c < 0x20; })) return false;
  const DATATYPE rowType = m_rules.typeFromRow ? DataTypeOfText(row.dataType) : DATATYPE_DEFAULT;
  const int bit = row.tenth - 1;
  const std::u16string name = NameOf(row);
  std::u16string description = row.description.substr(0, kDescriptionCharacters);
  kit::UnDoubleQuotes(description);
  const std::u16string group = u"PointType-" + Decimal(row.pointType);
  bool added = false;
  for (const int logical : m_rules.logicalNumbers(row.pointType, m_points)) {
    std::u16string address = CanonicalText({row.pointType, logical, row.parameter, bit < 0 ? kNoBits : bit});
    int dataType = rowType;
    int access = -1;
    CheckedAddress checked;
    if (CheckAddress(m_address, address, dataType, access, checked) != 0) continue;
    const std::u16string tagName = name + u"_" + Decimal(logical);
    added |= m_builder
                 .Add(group.c_str(), tagName.c_str(), address.c_str(), description.c_str(),
                      static_cast<DATATYPE>(dataType), kGeneratedScanRateMs, access != 0 ? 1 : 0)
                 .has_value();
  }
  return added;
}

}  // namespace nx::roc
