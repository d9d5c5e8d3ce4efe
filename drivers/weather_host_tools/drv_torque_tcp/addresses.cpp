/*
 * Turns the text of a tag address into a checked table entry, and back into its normal text.
 * CheckTagAddress drives the work: SplitTagAddress cuts the text into parts without knowing any
 * names, then the tag table and kNumberRules decide whether name, type, number and access go
 * together. AddressHints builds its ranges from the same table and rules, so a changed range shows
 * up in both the check and the hints. Nothing here keeps state between calls.
 */
#include "drivers/weather_host_tools/drv_torque_tcp/addresses.h"

#include <algorithm>
#include <array>
#include <limits>

#include "drivers/vallib_3/driver_hooks.h"

namespace nx::torque {
namespace {

// Counts characters other than blanks; SplitTagAddress drops whatever follows the 64th instead of
// refusing it.
constexpr std::size_t kMaxRetained = 64;
// One distance serves all types, so the array types must stand in the same order as their scalar
// types.
constexpr int kArrayTypeOffset = DATATYPE_STRING_ARRAY - DATATYPE_STRING;

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Digits only (an empty text reads 0), held at INT_MAX beyond it; false for anything else.
bool ReadNumber(std::u16string_view digits, int& value) {
  // Wider than int so that one more digit cannot overflow before the cap: 2147483647 * 10 + 9
  // still fits, and min brings it back to INT_MAX.
  long long number = 0;
  for (const char16_t c : digits) {
    if (!IsDigit(c)) return false;
    number = std::min<long long>(number * 10 + (c - u'0'), std::numeric_limits<int>::max());
  }
  value = static_cast<int>(number);
  return true;
}

struct NumberRule {
  std::string_view name;
  int low;
  int high;
};

// The names that need a number, and its range; every other name takes none.
constexpr std::array<NumberRule, 9> kNumberRules = {{
    {"PSN_ID", 1, kMaxArrayCount},
    {"LTR_STRAT_OPT", 0, 15},
    {"OTR_STROPT", 0, 15},
    {"LTR_TERR_STATUS", 0, 31},
    {"OTR_TERRSTAT", 0, 31},
    {"MID_TYPE", 1, 4},
    {"MID_IN_ORDER", 1, 4},
    {"MID_STATUS", 1, 4},
    {"MID_ID", 1, 4},
}};

// The pointer leads into the static rule array and stays valid; null means that the name takes no
// number.
const NumberRule* RuleOf(std::string_view name) {
  const auto* found =
      std::find_if(kNumberRules.begin(), kNumberRules.end(), [&](const NumberRule& rule) { return rule.name == name; });
  return found == kNumberRules.end() ? nullptr : found;
}

std::string Narrow(std::u16string_view text) {
  std::string narrow;
  // A plain cast would keep only the low byte, turning U+0141 into 'A' and letting a foreign name
  // match a table entry.
  for (const char16_t c : text) narrow += c < 0x80 ? static_cast<char>(c) : '?';
  return narrow;
}

std::u16string Widen(std::string_view text) { return {text.begin(), text.end()}; }

// A 16-bit or 32-bit table entry may be asked for as signed or unsigned, any other only as itself.
// `asked` must be the scalar type, so array types are reduced before the call.
bool TypeFits(int asked, DATATYPE table) {
  switch (table) {
    case DATATYPE_WORD:
      return asked == DATATYPE_SHORT || asked == DATATYPE_WORD;
    case DATATYPE_DWORD:
      return asked == DATATYPE_LONG || asked == DATATYPE_DWORD;
    default:
      return asked == table;
  }
}

const char16_t* TypeName(DATATYPE type) {
  switch (type) {
    case DATATYPE_STRING:
      return u"String";
    case DATATYPE_BOOLEAN:
      return u"Boolean";
    case DATATYPE_WORD:
      return u"Word";
    case DATATYPE_DWORD:
      return u"DWord";
    case DATATYPE_FLOAT:
      return u"Float";
    case DATATYPE_SHORT:
      return u"Short";
    case DATATYPE_LONG:
      return u"Long";
    default:
      return u"";
  }
}

}  // namespace

bool SplitTagAddress(std::u16string_view text, TorqueAddress& address) {
  std::u16string kept;
  for (const char16_t c : text) {
    if (c != u' ' && kept.size() < kMaxRetained) kept += c;
  }
  std::u16string_view rest(kept);
  address = {};
  // The prefix comes off first, so the searches below see only name and number. An empty prefix is
  // refused here because ReadNumber would take it as 0.
  if (const auto colon = rest.find(u':'); colon != std::u16string_view::npos) {
    if (colon == 0 || !ReadNumber(rest.substr(0, colon), address.prefix)) return false;
    rest.remove_prefix(colon + 1);
  }
  std::u16string_view name = rest;
  // A dot wins over a bracket: "PSN_ID[5].2" splits into the name "PSN_ID[5]" and the number 2,
  // and the table lookup then has to judge that name.
  if (const auto dot = rest.find(u'.'); dot != std::u16string_view::npos) {
    name = rest.substr(0, dot);
    if (!ReadNumber(rest.substr(dot + 1), address.number)) return false;
  } else if (const auto open = rest.find(u'['); open != std::u16string_view::npos) {
    name = rest.substr(0, open);
    if (rest.back() != u']' || rest.size() < open + 2) return false;
    if (!ReadNumber(rest.substr(open + 1, rest.size() - open - 2), address.number)) return false;
    address.array = true;
  }
  if (name.size() > kMaxNameLength) return false;
  address.name = name;
  return true;
}

// dataType and access change only once every check that can fail has passed, so a refused address
// leaves the caller's values alone; `address` may hold parts by then.
int CheckTagAddress(std::u16string_view text, int& dataType, int& access, TorqueAddress& address) {
  if (!SplitTagAddress(text, address)) return kAddressSyntaxError;
  int type = dataType;
  if (type >= DATATYPE_STRING_ARRAY) type -= kArrayTypeOffset;
  if (address.prefix < kNoPrefix || address.prefix > kMaxPrefix) return kAddressOutOfRange;
  const std::string name = Narrow(address.name);
  const auto index = FindTag(name);
  if (!index) return kAddressSyntaxError;
  const TagEntry& entry = kTagTable[*index];
  if (type == DATATYPE_DEFAULT) type = entry.dataType;
  if (!TypeFits(type, entry.dataType)) return kAddressBadDataType;
  const NumberRule* rule = RuleOf(name);
  // The brackets in the address, not the type asked for, make an array: Word with "PSN_ID[5]"
  // becomes a Word array, and a Word array with "PSN_ID.5" becomes Word. A missing number is -1
  // and so falls below every rule's low bound.
  if (address.array) {
    if (name != "PSN_ID") return kAddressNoArrays;
    if (address.number < 1 || address.number > kMaxArrayCount) return kAddressBadArraySize;
    type += kArrayTypeOffset;
  } else if (rule != nullptr ? address.number < rule->low || address.number > rule->high
                             : address.number != kNoNumber) {
    return kAddressOutOfRange;
  }
  if (access == kAccessDriverChooses) {
    access = entry.writable ? kAccessReadWrite : kAccessReadOnly;
  } else if (access != kAccessReadOnly && !entry.writable) {
    return kAddressReadOnly;
  }
  dataType = type;
  address.tag = *index;
  address.group = entry.group;
  address.readable = entry.readable;
  address.kind = KindOf(entry.group);
  return kAddressValid;
}

// Writes numbers afresh, so "03:PSN_ID.05", once split, comes back as "3:PSN_ID.5".
std::u16string NormalAddress(const TorqueAddress& address) {
  std::u16string text;
  if (address.prefix != kNoPrefix) text += Widen(std::to_string(address.prefix)) + u':';
  text += address.name;
  if (address.array) {
    text += u'[' + Widen(std::to_string(address.number)) + u']';
  } else if (address.number != kNoNumber) {
    text += u'.' + Widen(std::to_string(address.number));
  }
  return text;
}

std::vector<AddressHint> AddressHints() {
  // Only the hints skip these names; CheckTagAddress does not consult the list.
  constexpr std::array<std::string_view, 4> kUnhinted = {"AM_MODE", "AM_NEWDATA", "AD_SETTING", "AD_BATCH"};
  std::vector<AddressHint> hints;
  for (const TagEntry& entry : kTagTable) {
    if (std::find(kUnhinted.begin(), kUnhinted.end(), entry.name) != kUnhinted.end()) continue;
    const std::u16string name = Widen(entry.name);
    std::vector<std::u16string> ranges;
    if (const NumberRule* rule = RuleOf(entry.name)) {
      const std::u16string low = Widen(std::to_string(rule->low));
      const std::u16string high = Widen(std::to_string(rule->high));
      ranges.push_back(name + u'.' + low + u" - " + name + u'.' + high);
      // The one array tag gets a second range, "PSN_ID[1] - PSN_ID[999]", beside "PSN_ID.1 -
      // PSN_ID.999".
      if (entry.name == "PSN_ID") ranges.push_back(name + u'[' + low + u"] - " + name + u'[' + high + u']');
    } else {
      ranges.push_back(name);
    }
    for (const std::u16string& range : ranges) {
      hints.push_back({range + u' ' + TypeName(entry.dataType), entry.dataType, entry.writable});
      if (entry.dataType == DATATYPE_WORD) hints.push_back({range + u" Short", entry.dataType, entry.writable});
      if (entry.dataType == DATATYPE_DWORD) hints.push_back({range + u" Long", entry.dataType, entry.writable});
    }
  }
  return hints;
}

}  // namespace nx::torque
