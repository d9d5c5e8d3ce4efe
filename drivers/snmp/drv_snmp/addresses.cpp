#include "drivers/snmp/drv_snmp/addresses.h"

#include <algorithm>
#include <optional>

#include "common/contract/model_info.h"
#include "common/values/datatype.h"
#include "drivers/kit/text/text_cursor.h"
#include "drivers/snmp/drv_snmp/netsnmp_library.h"
#include "drivers/snmp/drv_snmp/text_lists.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "platform/text/compare.h"
#include "platform/text/format.h"
#include "platform/text/utf.h"

namespace nx::snmp {
namespace {

constexpr int kUnspecified = kAccessDriverChooses;

// The library's MIB node types and accesses the parser reads.
enum NodeType : int {
  kTypeOther = 0,
  kTypeObjectId = 1,
  kTypeOctetString = 2,
  kTypeInteger = 3,
  kTypeNetAddress = 4,
  kTypeIpAddress = 5,
  kTypeCounter = 6,
  kTypeGauge = 7,
  kTypeTimeTicks = 8,
  kTypeCounter64 = 11,
  kTypeNsapAddress = 13,
  kTypeUInteger = 14,
  kTypeUnsigned32 = 15,
  kTypeInteger32 = 16,
};
constexpr int kAccessNodeReadOnly = 18;
constexpr int kAccessNodeReadWrite = 19;
constexpr int kAccessNodeWriteOnly = 20;

char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool IsWhiteSpace(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

std::u16string UpperCase(std::u16string_view text) {
  std::u16string upper(text);
  std::transform(upper.begin(), upper.end(), upper.begin(), Upper);
  return upper;
}

std::u16string WithoutSpaces(std::u16string_view text) {
  std::u16string kept;
  for (const char16_t c : text) {
    if (c != u' ') kept += c;
  }
  return kept;
}

bool StartsNoCase(std::u16string_view text, std::u16string_view prefix) {
  return text.size() >= prefix.size() && nx::text::CompareNoCase(text.substr(0, prefix.size()), prefix) == 0;
}

bool AllDigits(std::u16string_view text) { return std::all_of(text.begin(), text.end(), IsDigit); }

// A run of decimal digits; saturates, so that a long run still reads as out of range.
std::uint64_t DecimalOf(std::u16string_view digits) {
  std::uint64_t value = 0;
  for (const char16_t c : digits) value = std::min<std::uint64_t>(value * 10 + (c - u'0'), 0xFFFFFFFFFFull);
  return value;
}

// Read only: an unspecified access becomes read only, read/write asked is refused.
int ReadOnly(int& access) {
  if (access == kAccessReadWrite) return kAddressReadOnly;
  access = kAccessReadOnly;
  return kAddressValid;
}

void ReadWriteUnlessAsked(int& access) {
  if (access == kUnspecified) access = kAccessReadWrite;
}

}  // namespace

int ModelIndex(std::u16string_view modelName) { return nx::text::CompareNoCase(modelName, kModelName) == 0 ? 0 : -1; }

std::u16string NewModelName(std::u16string_view modelName) {
  return nx::text::CompareNoCase(modelName, u"Generic") == 0 ? std::u16string(kModelName) : std::u16string(modelName);
}

int ParseSnmpAddress(const AddressDevice& device, std::u16string_view address, int& dataType, int& access,
                     CSnmpParsedAddress& record) {
  record = CSnmpParsedAddress{};
  record.modelIndex = ModelIndex(device.modelName);
  if (record.modelIndex < 0) return kAddressModelNotServed;
  if (nx::kit::HasControlCharacter(address)) return kAddressSyntaxError;
  if (!address.empty() && address[0] == u'_') return ParseSnmpInternalAddress(address, dataType, access, record);
  if (StartsNoCase(address, u"EVENT_")) return ParseSnmpEventAddress(address, dataType, access, record);
  if (StartsNoCase(address, u"NA_")) return ParseSnmpAnalystAddress(device, address, dataType, access, record);
  if (!StartsNoCase(address, u"TRAP_")) return ParseSnmpOidAddress(address, dataType, access, record);
  return ParseSnmpTrapAddress(address, dataType, access, record);
}

int ParseSnmpInternalAddress(std::u16string_view address, int& dataType, int& access, CSnmpParsedAddress& record) {
  struct Internal {
    const char16_t* name;
    std::int32_t id;
    int defaultType;
    int otherType;  // a second type it accepts, or the default again
  };
  constexpr Internal kInternals[] = {
      {u"_ScanRateFloor", kInternalScanRateFloor, DATATYPE_LONG, DATATYPE_DWORD},
      {u"_ScanRateFloorLock", kInternalScanRateFloorLock, DATATYPE_BOOLEAN, DATATYPE_BOOLEAN},
  };
  for (const Internal& internal : kInternals) {
    if (nx::text::CompareNoCase(address, internal.name) != 0) continue;
    if (dataType == DATATYPE_DEFAULT) dataType = internal.defaultType;
    if (dataType != internal.defaultType && dataType != internal.otherType) return kAddressBadDataType;
    if (const int code = ReadOnly(access); code != kAddressValid) return code;
    record.canonical = internal.name;
    record.internalTagId = internal.id;
    return kAddressValid;
  }
  return kAddressSyntaxError;
}

int ParseSnmpEventAddress(std::u16string_view address, int& dataType, int& access, CSnmpParsedAddress& record) {
  const std::u16string text = UpperCase(WithoutSpaces(address));
  record.eventFlag = 1;
  record.canonical = text;
  if (text == u"EVENT_COUNT") {
    dataType = DATATYPE_DWORD;
    ReadWriteUnlessAsked(access);
    record.countFlag = 1;
    record.eventNumber = -1;
    record.eventField = -1;
    return kAddressValid;
  }
  std::u16string_view rest = std::u16string_view(text).substr(6);
  std::size_t digits = 0;
  while (digits < rest.size() && IsDigit(rest[digits])) ++digits;
  const std::uint64_t number = DecimalOf(rest.substr(0, digits));
  if (digits == 0 || number < 1) return kAddressSyntaxError;
  rest.remove_prefix(digits);
  int type = DATATYPE_STRING;
  std::int32_t field = -1;
  if (!rest.empty()) {
    if (rest[0] != u'_' || rest.size() == 1) return kAddressSyntaxError;
    rest.remove_prefix(1);
    if (rest == u"FLDCNT") {
      type = DATATYPE_DWORD;
      record.countFlag = 1;
    } else {
      if (!AllDigits(rest)) return kAddressSyntaxError;
      const std::uint64_t f = DecimalOf(rest);
      if (f < 1 || f > 0x7FFFFFFF) return kAddressSyntaxError;
      field = static_cast<std::int32_t>(f - 1);
    }
  }
  if (number > 0x7FFFFFFF) return kAddressSyntaxError;
  if (const int code = ReadOnly(access); code != kAddressValid) return code;
  dataType = type;
  record.eventNumber = static_cast<std::int32_t>(number - 1);
  record.eventField = field;
  return kAddressValid;
}

int ParseSnmpAnalystAddress(const AddressDevice& device, std::u16string_view address, int& dataType, int& access,
                            CSnmpParsedAddress& record) {
  constexpr std::size_t kMaxLetters = 64;
  std::u16string name;
  std::u16string qualifier;
  std::int64_t port = 0;
  bool hasPort = false;
  bool hasQualifier = false;
  enum class Part { Name, Port, Qualifier, Closed } part = Part::Name;
  for (std::size_t i = 3; i < address.size(); ++i) {
    const char16_t c = Upper(address[i]);
    if (IsWhiteSpace(c)) continue;
    switch (part) {
      case Part::Name:
        if (c == u'_') {
          part = Part::Port;
          hasPort = true;
        } else if (IsLetter(c) && name.size() < kMaxLetters) {
          name += c;
        } else {
          return kAddressSyntaxError;
        }
        break;
      case Part::Port:
        if (IsDigit(c)) {
          if (port >= device.analystPorts) return kAddressOutOfRange;
          port = port * 10 + (c - u'0');
        } else if (c == u'(') {
          part = Part::Qualifier;
          hasQualifier = true;
        } else {
          return kAddressSyntaxError;
        }
        break;
      case Part::Qualifier:
        if (c == u')') {
          part = Part::Closed;
        } else if (IsLetter(c) && qualifier.size() < kMaxLetters) {
          qualifier += c;
        } else {
          return kAddressSyntaxError;
        }
        break;
      case Part::Closed:
        return kAddressSyntaxError;
    }
  }
  const bool inRange = port >= 1 && port <= device.analystPorts;
  std::int32_t object = 0;
  if (name == u"BUIN" || name == u"BUOUT") {
    object = name == u"BUIN" ? kAnalystInbound : kAnalystOutbound;
    if (!inRange) return kAddressOutOfRange;
    if (hasQualifier && qualifier.rfind(u"MA", 0) != 0) return kAddressSyntaxError;
  } else if (name == u"BUSTAT") {
    object = kAnalystStatus;
    if (!inRange || hasQualifier) return kAddressSyntaxError;
  } else if (name == u"BUSWITCHSTAT") {
    object = kAnalystSwitchStatus;
    if (hasPort || hasQualifier) return kAddressSyntaxError;
  } else {
    return kAddressSyntaxError;
  }
  if (dataType == DATATYPE_DEFAULT) dataType = DATATYPE_DOUBLE;
  if (dataType != DATATYPE_DOUBLE) return kAddressBadDataType;
  if (const int code = ReadOnly(access); code != kAddressValid) return code;
  record.analystObject = object;
  record.analystPort = static_cast<std::int32_t>(port);
  if (hasQualifier) record.derivedValue = kDerivedMovingAverage;
  record.canonical = object == kAnalystSwitchStatus
                         ? u"NA_" + name
                         : nx::text::Format(u"NA_%s_%02d", name.c_str(), static_cast<int>(port));
  return kAddressValid;
}

int ParseSnmpTrapAddress(std::u16string_view address, int& dataType, int& access, CSnmpParsedAddress& record) {
  const std::u16string upper = UpperCase(address);
  std::u16string_view text = upper;
  std::uint64_t index = 0;
  const std::size_t close = text.rfind(u']');
  const std::size_t open = close == std::u16string_view::npos ? close : text.rfind(u'[', close);
  if (open != std::u16string_view::npos) {
    const std::u16string_view indexPart = text.substr(open, 6);
    text = text.substr(0, open);
    if (text.find_first_of(u"[]") != std::u16string_view::npos) return kAddressSyntaxError;
    if (indexPart.size() < 2 || indexPart.front() != u'[' || indexPart.back() != u']') return kAddressSyntaxError;
    const std::u16string_view digits = indexPart.substr(1, indexPart.size() - 2);
    if (!AllDigits(digits)) return kAddressSyntaxError;
    index = DecimalOf(digits);
  }
  const TextList pieces = SplitText(text, u":");
  if (pieces.size() < 2) return kAddressSyntaxError;
  if (pieces[0] == u"TRAP_V1") {
    record.trapVersion = 0;
  } else if (pieces[0] == u"TRAP_V2C") {
    record.trapVersion = 1;
  } else {
    return kAddressSyntaxError;
  }
  const std::u16string& oidText = pieces[1];
  if (oidText.empty() || oidText.find_first_not_of(u"0123456789.") != std::u16string::npos ||
      oidText.find(u"..") != std::u16string::npos || oidText.back() == u'.') {
    return kAddressSyntaxError;
  }
  const TextList arcs = SplitText(oidText[0] == u'.' ? std::u16string_view(oidText).substr(1) : oidText, u".");
  if (arcs.empty() || arcs.size() > kMaxOidLength) return kAddressSyntaxError;
  for (std::size_t i = 0; i < arcs.size(); ++i) {
    const std::uint64_t arc = DecimalOf(arcs[i]);
    if (arcs[i].empty() || arc > 0xFFFFFFFFu) return kAddressSyntaxError;
    record.oid[i] = static_cast<std::uint32_t>(arc);
  }
  record.oidLength = static_cast<std::int32_t>(arcs.size());
  bool hasGeneric = false;
  bool hasPort = false;
  for (std::size_t i = 2; i < pieces.size(); ++i) {
    const std::u16string& key = pieces[i];
    if (key.empty() || !AllDigits(std::u16string_view(key).substr(1))) return kAddressSyntaxError;
    const std::uint64_t value = DecimalOf(std::u16string_view(key).substr(1));
    switch (key[0]) {
      case u'G':
        if (value > 6) return kAddressSyntaxError;
        record.trapGeneric = static_cast<std::int32_t>(value);
        hasGeneric = true;
        break;
      case u'S':
        record.trapSpecific = static_cast<std::int32_t>(std::min<std::uint64_t>(value, 0x7FFFFFFF));
        break;
      case u'P':
        if (value < 1 || value > 1024) return kAddressOutOfRange;
        record.trapPort = static_cast<std::int32_t>(value);
        hasPort = true;
        break;
      default:
        return kAddressSyntaxError;
    }
  }
  if (record.trapVersion == 0) {
    const std::int32_t g = record.trapGeneric;
    if (!hasGeneric || (hasPort && g != 2 && g != 3 && g != 6)) return kAddressSyntaxError;
  } else if (hasPort) {
    const bool linkTrap = oidText == u".1.3.6.1.6.3.1.1.5.3" || oidText == u".1.3.6.1.6.3.1.1.5.4";
    if (!linkTrap && oidText.rfind(u".1.3.6.1.4.1", 0) != 0) return kAddressSyntaxError;
  }
  // The field index fixes the type and the access.
  if (index == 0) {
    dataType = DATATYPE_BOOLEAN;
    ReadWriteUnlessAsked(access);
  } else {
    constexpr int kFieldTypes[] = {DATATYPE_BOOLEAN, DATATYPE_STRING, DATATYPE_STRING, DATATYPE_LONG,
                                   DATATYPE_LONG,    DATATYPE_DWORD,  DATATYPE_LONG};
    dataType = index < std::size(kFieldTypes) ? kFieldTypes[index] : DATATYPE_STRING;
    if (const int code = ReadOnly(access); code != kAddressValid) return code;
  }
  record.trapFlag = 1;
  record.arrayFlag = 1;
  record.arrayCount = static_cast<std::int32_t>(index);
  record.canonical = upper;
  return kAddressValid;
}

int ParseSnmpOidAddress(std::u16string_view address, int& dataType, int& access, CSnmpParsedAddress& record) {
  std::u16string text = WithoutSpaces(address);
  std::u16string suffix;
  bool trapSuffix = false;
  // The array part, and a suffix behind it.
  if (const std::size_t open = text.find(u'['); open != std::u16string::npos) {
    std::u16string array = text.substr(open);
    text.resize(open);
    if (array.find(u']') == std::u16string::npos) return kAddressSyntaxError;
    if (const std::size_t paren = array.find(u'('); paren != std::u16string::npos) {
      suffix = array.substr(paren);
      array.resize(paren);
    }
    std::erase(array, u'[');
    const std::size_t close = array.find(u']');
    if (close == std::u16string::npos || close + 1 != array.size()) return kAddressSyntaxError;
    array.pop_back();
    std::size_t digits = 0;
    while (digits < array.size() && IsDigit(array[digits])) ++digits;
    const std::uint64_t count = DecimalOf(std::u16string_view(array).substr(0, digits));
    if (count < 1 || count > 0x7FFFFFFF) return kAddressSyntaxError;
    record.arrayFlag = 1;
    record.arrayCount = static_cast<std::int32_t>(count);
  }
  if (const std::size_t paren = text.find(u'('); paren != std::u16string::npos) {
    suffix = text.substr(paren);
    text.resize(paren);
  }
  if (!suffix.empty()) {
    if (suffix.find(u')') == std::u16string::npos) return kAddressSyntaxError;
    std::erase(suffix, u'(');
    const std::size_t close = suffix.find(u')');
    if (close + 1 != suffix.size()) return kAddressSyntaxError;
    suffix.pop_back();
    suffix = UpperCase(suffix);
    if (suffix == u"PV" || suffix == u"DT") {
      record.derivedValue = suffix == u"PV" ? kDerivedPreviousValue : kDerivedDeltaTime;
      access = kAccessReadOnly;
    } else if (suffix.rfind(u"MA", 0) == 0) {
      const std::u16string_view digits = std::u16string_view(suffix).substr(2);
      if (!AllDigits(digits)) return kAddressSyntaxError;
      const std::uint64_t points = digits.empty() ? 5 : DecimalOf(digits);
      if (points < 2 || points > 999) return kAddressSyntaxError;
      record.derivedValue = kDerivedMovingAverage;
      record.movingAveragePoints = static_cast<std::int32_t>(points);
      access = kAccessReadOnly;
    } else if (suffix.rfind(u"T", 0) == 0) {
      if (record.arrayFlag != 0) return kAddressSyntaxError;
      trapSuffix = true;
      record.trapFlag = 1;
      record.trapSuffixMarker = 1;
      ReadWriteUnlessAsked(access);
    } else {
      return kAddressSyntaxError;
    }
  }
  // The OID through the library, which must be running: an address can be checked before
  // any channel has started.
  try {
    StartNetSnmp(false);
  } catch (const NetSnmpFailure&) {
    return kAddressSyntaxError;
  }
  // A name the library does not find is matched as a regular expression over the MIB tree:
  // repetition operators in it can make that expression grow beyond any memory, so no OID
  // text holds them. A quoted index must close its quote: the library reads an open one past
  // the end of the text.
  if (text.find_first_of(u"*+?{}|^$\\") != std::u16string::npos) return kAddressSyntaxError;
  for (const char16_t quote : {u'\'', u'"'}) {
    if (std::count(text.begin(), text.end(), quote) % 2 != 0) return kAddressSyntaxError;
  }
  const std::optional<std::vector<std::uint32_t>> arcs = ParseOidText(nx::text::Utf16ToUtf8(text));
  if (!arcs || arcs->empty() || arcs->size() > kMaxOidLength) return kAddressSyntaxError;
  const std::vector<std::uint32_t>& oid = *arcs;
  if (oid[0] > 2 || (oid.size() > 1 && oid[1] > 40 && oid[0] != 2)) return kAddressSyntaxError;
  record.canonical = text;
  std::copy(oid.begin(), oid.end(), record.oid.begin());
  record.oidLength = static_cast<std::int32_t>(oid.size());

  int nodeDefault = DATATYPE_DEFAULT;
  if (const std::optional<MibNode> node = FindMibNode(oid)) {
    record.mibNodeType = node->type;
    switch (node->type) {
      case kTypeOther:
        nodeDefault = DATATYPE_DWORD;
        break;
      case kTypeObjectId:
      case kTypeOctetString:
        nodeDefault = DATATYPE_STRING;
        break;
      case kTypeInteger:
      case kTypeInteger32:
        nodeDefault = DATATYPE_LONG;
        break;
      case kTypeNetAddress:
      case kTypeIpAddress:
      case kTypeCounter:
      case kTypeGauge:
      case kTypeTimeTicks:
      case kTypeNsapAddress:
      case kTypeUInteger:
      case kTypeUnsigned32:
        nodeDefault = DATATYPE_DWORD;
        break;
      case kTypeCounter64:
        nodeDefault = DATATYPE_DOUBLE;
        dataType = DATATYPE_DOUBLE;
        break;
      default:
        break;
    }
    if (node->access == kAccessNodeReadWrite || node->access == kAccessNodeWriteOnly) {
      ReadWriteUnlessAsked(access);
    } else if (node->access == kAccessNodeReadOnly) {
      if (const int code = ReadOnly(access); code != kAddressValid) return code;
    }
  }
  const int defaultType = trapSuffix                        ? DATATYPE_BOOLEAN
                          : nodeDefault != DATATYPE_DEFAULT ? nodeDefault
                                                            : DATATYPE_DWORD;
  if (dataType == DATATYPE_DEFAULT) dataType = defaultType;
  const auto oneOf = [&](std::initializer_list<int> types) {
    return std::find(types.begin(), types.end(), dataType) != types.end();
  };
  bool fits = false;
  if (trapSuffix) {
    fits = oneOf({DATATYPE_BOOLEAN, DATATYPE_DWORD, DATATYPE_LONG});
  } else if (record.derivedValue == kDerivedMovingAverage && dataType == DATATYPE_STRING) {
    fits = false;
  } else if (defaultType == DATATYPE_DOUBLE) {
    fits = dataType == DATATYPE_DOUBLE;
  } else {
    fits = oneOf({DATATYPE_STRING, DATATYPE_LONG, DATATYPE_DWORD});
  }
  if (!fits) return kAddressBadDataType;
  record.booleanMarker = dataType == DATATYPE_BOOLEAN ? 1 : -1;
  return kAddressValid;
}

std::u16string CanonicalText(const CSnmpParsedAddress& record) {
  std::u16string text = record.canonical;
  if (record.arrayCount != 0 && record.trapFlag == 0) text += nx::text::Format(u"[%d]", record.arrayCount);
  if (record.trapFlag != 0 && record.trapSuffixMarker != 0) text += u"(T)";
  switch (record.derivedValue) {
    case kDerivedPreviousValue:
      text += u"(PV)";
      break;
    case kDerivedDeltaTime:
      text += u"(DT)";
      break;
    case kDerivedMovingAverage:
      text += record.movingAveragePoints == 0 ? std::u16string(u"(MA)")
                                              : nx::text::Format(u"(MA%d)", record.movingAveragePoints);
      break;
    default:
      break;
  }
  return text;
}

void AddSnmpAddressHints(CModelInfo& info) {
  constexpr DATATYPE kTypes[] = {DATATYPE_STRING, DATATYPE_DWORD, DATATYPE_WORD, DATATYPE_SHORT};
  for (const char16_t* pattern : {u"1.3.[x.x.x....]", u"Symbolic::OID"}) {
    for (const DATATYPE type : kTypes) {
      const std::u16string hint = nx::text::Format(u"%s %s", pattern, DataTypeName(type));
      info.AddHint(hint.c_str(), type, true);
    }
  }
}

void AddSnmpInternalTags(CModelInfo& info) {
  info.AddTag(u"_ScanRateFloor", DATATYPE_LONG, false);
  info.AddTag(u"_ScanRateFloorLock", DATATYPE_BOOLEAN, false);
}

}  // namespace nx::snmp
