#include "drivers/honeywell_roc/common/roc/addresses.h"

#include <algorithm>

#include "drivers/vallib_3/driver_hooks.h"

namespace nx::roc {
namespace {

constexpr std::size_t kLongestText = 64;
constexpr int kHighestNumber = 0xFFFF;

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The text as it is parsed: blanks dropped, letters raised, the first 64 characters.
std::u16string Prepared(std::u16string_view text) {
  std::u16string prepared;
  for (const char16_t c : text) {
    if (c == u' ' || c == u'\t') continue;
    prepared.push_back(c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c);
    if (prepared.size() == kLongestText) break;
  }
  return prepared;
}

}  // namespace

int ParseAddressText(std::u16string_view input, AddressText& address) {
  enum class Part { Type, Logical, Parameter, Bit };
  const std::u16string text = Prepared(input);
  Part part = Part::Type;
  int* number = &address.pointType;
  bool digits = false;           // of the part being read
  bool parameterDigits = false;  // the parameter has a digit
  address = AddressText{};
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (IsDigit(c)) {
      *number = std::min(*number * 10 + (c - u'0'), kHighestNumber + 1);
      digits = true;
      continue;
    }
    if (part == Part::Type && c == u'-' && digits) {
      part = Part::Logical;
      number = &address.logical;
    } else if (part == Part::Logical && c == u'.') {
      part = Part::Parameter;
      number = &address.parameter;
    } else if (part == Part::Parameter && c == u':') {
      parameterDigits = digits;
      part = Part::Bit;
      address.bit = 0;
      number = &address.bit;
    } else {
      return kAddressSyntaxError;
    }
    digits = false;
  }
  if (part == Part::Type && !digits) return kAddressSyntaxError;
  if (part == Part::Parameter) parameterDigits = digits;
  if (!parameterDigits || (part == Part::Bit && !digits)) return kAddressOutOfRange;
  return kAddressValid;
}

std::u16string CanonicalText(const AddressText& a) {
  std::u16string text;
  const auto put = [&text](int n) {
    for (const char c : std::to_string(n)) text.push_back(static_cast<char16_t>(c));
  };
  put(a.pointType);
  text.push_back(u'-');
  put(a.logical);
  text.push_back(u'.');
  put(a.parameter);
  if (a.bit != kNoBits) {
    text.push_back(u':');
    put(a.bit);
  }
  return text;
}

const PointType* CheckedPointType(const AddressRules& rules, int pointType) {
  if (rules.tables == nullptr) return nullptr;
  const bool user = pointType >= rules.userFirst && pointType <= rules.userLast && rules.userFirst >= 0;
  const PointType* own = rules.tables->Find(pointType);
  if (own == nullptr || !user) return own;
  return rules.tables->Find(rules.userFirst);
}

const ParameterEntry* EntryOf(const AddressRules& rules, const PointType& type, int parameter) {
  for (const ParameterEntry& entry : rules.tables->ParametersOf(type)) {
    if (entry.Holds(parameter) && ModelHas(entry.modelMask, rules.modelFlags)) return &entry;
  }
  return nullptr;
}

int CheckAddress(const AddressRules& rules, std::u16string_view text, int& dataType, int& access,
                 CheckedAddress& checked) {
  checked = CheckedAddress{};
  AddressText& a = checked.text;
  if (const int parsed = ParseAddressText(text, a); parsed != kAddressValid) return parsed;
  if (rules.modelFlags < 0) return kAddressModelNotServed;
  const PointType* own = rules.tables != nullptr ? rules.tables->Find(a.pointType) : nullptr;
  if (own == nullptr || !ModelHas(own->modelMask, rules.modelFlags) || a.logical > kHighestLogical) {
    return kAddressOutOfRange;
  }
  for (const ParameterLimit& limit : rules.limits) {
    if (limit.pointType == a.pointType && (rules.modelFlags & limit.bits) == 0 && a.parameter > limit.highest) {
      return kAddressOutOfRange;
    }
  }
  const PointType* type = CheckedPointType(rules, a.pointType);
  const ParameterEntry* entry = type != nullptr ? EntryOf(rules, *type, a.parameter) : nullptr;
  if (entry == nullptr) return kAddressOutOfRange;
  DATATYPE tagType = entry->type;
  if (a.bit == kNoBits) {
    if (dataType != DATATYPE_DEFAULT && dataType != entry->type) return kAddressBadDataType;
  } else {
    if (entry->bits == kNoBits || a.bit >= entry->bits) return kAddressOutOfRange;
    if (dataType != DATATYPE_DEFAULT && dataType != DATATYPE_BOOLEAN) return kAddressBadDataType;
    tagType = DATATYPE_BOOLEAN;
  }
  const bool writable = ModelHas(entry->writeMask, rules.modelFlags);
  if (access == -1) {
    access = writable ? 1 : 0;
  } else if (access != 0 && !writable) {
    return kAddressReadOnly;
  }
  dataType = tagType;
  checked.entry = entry;
  checked.type = tagType;
  checked.writable = writable;
  checked.offset = entry->OffsetOf(a.parameter);
  checked.size = entry->ElementSize();
  return kAddressValid;
}

}  // namespace nx::roc
