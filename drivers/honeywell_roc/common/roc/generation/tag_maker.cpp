/*
 * Makes the tags of parameter rows, one call of Take for each row. Take filters the row, settles
 * its type, bits and name, asks the rules for the logical numbers of its point type and calls Add
 * for each point and each named bit. Add lets the rules' address check decide the final type and
 * access before the builder gets the tag. The points must be set before the first row, since both
 * the numbers and the bit names depend on them.
 */
#include "drivers/honeywell_roc/common/roc/generation/tag_maker.h"

#include <algorithm>
#include <cstdio>

#include "platform/text/utf.h"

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
  // Five digits at least; from 100000 on the number simply grows longer.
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
  // A name of nothing but '_' becomes empty, as the search then gives npos and erase takes it all.
  // "-Flow Rate #1-3" ends as "FlowRate1_3".
  clean.erase(0, clean.find_first_not_of(u'_'));
  return clean;
}

// The rules are kept by reference and must outlive the maker; the address rules are copied.
RocTagMaker::RocTagMaker(CTagDatabaseContainer& tags, const GenerationRules& rules, const AddressRules& address,
                         bool descriptions, kit::ImportLog log)
    : m_builder(tags, descriptions), m_rules(rules), m_address(address), m_log(std::move(log)) {}

std::u16string RocTagMaker::NameOf(const ParameterRow& row) {
  std::u16string name = CleanTagName(row.name + u"-" + Decimal(row.pointType));
  if (name.size() <= static_cast<std::size_t>(kit::kMaxImportedNameLength)) return name;
  // The cut may take the point type off the end, so the running number is what keeps two cut names
  // apart. Take calls this once for a row, so all its points share the renamed text and one log
  // entry.
  const std::u16string renamed = name.substr(0, kCutNameCharacters) + RunningNumber(m_renamed++);
  kit::LogTagRenamed(m_log, renamed, name, -1, -1);
  return renamed;
}

bool RocTagMaker::Add(const std::u16string& group, const std::u16string& name, const AddressText& where,
                      const std::u16string& description, int dataType) {
  std::u16string address = CanonicalText(where);
  int access = -1;
  CheckedAddress checked;
  // The check takes the row's type in dataType and may replace it; zero means the address is
  // valid. dataType is this call's own copy, so the next point starts from the row's type again.
  if (m_rules.checkAddress(m_address, address, dataType, access, checked) != 0) return false;
  return m_builder
      .Add(group.c_str(), name.c_str(), address.c_str(), description.c_str(), static_cast<DATATYPE>(dataType),
           kGeneratedScanRateMs, access != 0 ? 1 : 0)
      .has_value();
}

bool RocTagMaker::Take(const ParameterRow& row) {
  if (row.pointType < m_rules.lowestPointType || row.pointType > m_rules.highestPointType ||
      NameIsOneOf(row.name, m_rules.skippedNames)) {
    return false;
  }
  // No tag name holds a control character.
  if (std::any_of(row.name.begin(), row.name.end(), [](char16_t c) { return c < 0x20; })) return false;
  const DATATYPE rowType = m_rules.typeFromRow ? DataTypeOfText(row.dataType) : DATATYPE_DEFAULT;
  const int tenthLessOne = row.tenth - 1;
  const bool namedBits = m_rules.bitName != nullptr;
  // Without bit names 54.3 gives the addressed bit 2 and a count of 0. With them 32.8 gives
  // kNoBits and a count of 7. A tenth of 0 gives -1, which means no bit and a loop that does not
  // run.
  const int addressedBit = namedBits || tenthLessOne < 0 ? kNoBits : tenthLessOne;
  const int bitCount = namedBits ? tenthLessOne : 0;
  const std::u16string name = NameOf(row);
  std::u16string description = row.description.substr(0, kDescriptionCharacters);
  kit::UnDoubleQuotes(description);
  const std::u16string group = u"PointType-" + Decimal(row.pointType);
  bool added = false;
  for (const int logical : m_rules.logicalNumbers(row.pointType, m_points)) {
    const std::u16string tagName = name + u"_" + Decimal(logical);
    // The right side of |= is evaluated whatever added holds, so a success at one point does not
    // stop the next from being tried.
    added |= Add(group, tagName, {row.pointType, logical, row.parameter, addressedBit}, description, rowType);
    for (int bit = 0; bit < bitCount; ++bit) {
      const char* bitName = m_rules.bitName(row.pointType, row.parameter, bit, m_points.firmware);
      if (bitName == nullptr) continue;
      const std::u16string bitTagName = tagName + u"_" + text::Utf8ToUtf16(bitName) + u"_" + Decimal(bit);
      // Tried even when the byte's own tag was refused, as the check judges each address by
      // itself.
      added |= Add(group, bitTagName, {row.pointType, logical, row.parameter, bit}, description, DATATYPE_BOOLEAN);
    }
  }
  return added;
}

}  // namespace nx::roc
