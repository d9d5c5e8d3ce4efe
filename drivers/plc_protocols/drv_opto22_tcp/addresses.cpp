#include "drivers/plc_protocols/drv_opto22_tcp/addresses.h"

#include <algorithm>

#include "common/values/datatype.h"
#include "drivers/kit/text/device_id.h"
#include "drivers/kit/text/text_cursor.h"
#include "drivers/protocols/optommp/items.h"
#include "drivers/vallib_3/driver_hooks.h"

namespace nx::opto22 {
namespace {

namespace mmp = protocols::optommp;
namespace engine = protocols::opto22_engine;
using kit::TextCursor;

constexpr std::size_t kMaxArrayBytes = 1024;
constexpr std::uint32_t kMaxTableElement = 1000000;
constexpr int kMaxBit = 31;

// A scan that stops at the first fault with its code.
struct Scan {
  int code = kAddressValid;
  bool Fail(int failure) {
    if (code == kAddressValid) code = failure;
    return false;
  }
};

bool IsLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

std::string Ascii(std::u16string_view text) {
  std::string out;
  for (const char16_t c : text) out.push_back(c < 0x80 ? static_cast<char>(protocols::UpperAscii(c)) : '?');
  return out;
}

std::u16string Decimal(std::uint64_t value) { return protocols::DecimalText(value); }

// A number of at most `digits` digits; more digits are out of range, none a syntax error.
bool Number(TextCursor& cursor, std::size_t digits, std::uint32_t& value, Scan& scan) {
  std::size_t count = 0;
  std::uint64_t number = 0;
  while (IsDigit(cursor.Peek())) {
    number = number * 10 + (cursor.Peek() - u'0');
    if (++count > digits) return scan.Fail(kAddressOutOfRange);
    cursor.Advance();
  }
  if (count == 0) return scan.Fail(kAddressSyntaxError);
  value = static_cast<std::uint32_t>(number);
  return true;
}

// Characters up to one of `stops` (not taken).
std::u16string Until(TextCursor& cursor, std::u16string_view stops) {
  std::u16string text;
  while (!cursor.AtEnd() && stops.find(cursor.Peek()) == std::u16string_view::npos) {
    text.push_back(cursor.Peek());
    cursor.Advance();
  }
  return text;
}

std::u16string Letters(TextCursor& cursor) {
  std::u16string text;
  while (IsLetter(cursor.Peek())) {
    text.push_back(cursor.Peek());
    cursor.Advance();
  }
  return text;
}

// Octets of a host's address: each up to 255, neither all 255 nor all 0.
bool UsableOctets(const std::array<std::uint32_t, 4>& o) {
  const bool tooLarge = std::any_of(o.begin(), o.end(), [](std::uint32_t v) { return v > 255; });
  const bool allBroadcast = std::all_of(o.begin(), o.end(), [](std::uint32_t v) { return v == 255; });
  const bool allZero = std::all_of(o.begin(), o.end(), [](std::uint32_t v) { return v == 0; });
  return !tooLarge && !allBroadcast && !allZero;
}

bool ReadTarget(TextCursor& cursor, AddressTarget& target, Scan& scan) {
  target.area = protocols::UpperAscii(Letters(cursor));
  if ((target.area != u"MMIO" && target.area != u"CONT") || !cursor.Take(u'|')) return scan.Fail(kAddressOutOfRange);
  target.protocol = protocols::UpperAscii(Letters(cursor));
  if (target.protocol.empty() || !cursor.Take(u'|')) return scan.Fail(kAddressSyntaxError);
  target.word = protocols::UpperAscii(Letters(cursor));
  if (target.word.empty() || !cursor.Take(u':')) return scan.Fail(kAddressSyntaxError);
  for (std::size_t i = 0; i < 4; ++i) {
    if (!Number(cursor, 3, target.octets[i], scan)) return false;
    if (!cursor.Take(i < 3 ? u'.' : u':')) return scan.Fail(kAddressSyntaxError);
  }
  if (!Number(cursor, 5, target.port, scan)) return false;
  if (!cursor.Take(u']')) return scan.Fail(kAddressSyntaxError);
  if (target.protocol != u"IP" || !UsableOctets(target.octets)) return scan.Fail(kAddressSyntaxError);
  return true;
}

bool ScanMmio(TextCursor& cursor, OptoAddress& address, Scan& scan) {
  address.itemName = protocols::UpperAscii(Until(cursor, u"(["));
  const bool hdd = address.itemName.starts_with(u"HDD");
  if (cursor.Take(u'(')) {
    std::uint32_t module = 0;
    if (address.itemName.empty()) return scan.Fail(kAddressSyntaxError);
    if (!Number(cursor, 2, module, scan)) return false;
    if (!cursor.Take(u')')) return scan.Fail(kAddressSyntaxError);
    address.module = module;
    if (address.itemName.starts_with(u"HDD_BANK")) return cursor.AtEnd() || scan.Fail(kAddressSyntaxError);
  } else if (hdd) {
    return scan.Fail(kAddressSyntaxError);
  }
  if (!cursor.Take(u'[')) return scan.Fail(kAddressSyntaxError);
  if (!Number(cursor, 5, address.point, scan)) return false;
  if (cursor.Take(u'-')) {
    std::uint32_t last = 0;
    if (!Number(cursor, 5, last, scan)) return false;
    address.lastPoint = last;
  }
  if (!cursor.Take(u']') || !cursor.AtEnd()) return scan.Fail(kAddressSyntaxError);
  return true;
}

bool ScanCont(TextCursor& cursor, OptoAddress& address, Scan& scan) {
  address.typeName = protocols::UpperAscii(Until(cursor, u";"));
  if (address.typeName.empty() || !cursor.Take(u';')) return scan.Fail(kAddressSyntaxError);
  address.propertyName = protocols::UpperAscii(Until(cursor, u";.["));
  if (cursor.Take(u'[')) {
    std::uint32_t element = 0;
    if (!Number(cursor, 7, element, scan)) return false;
    address.element = element;
    if (cursor.Take(u'-')) {
      if (!Number(cursor, 7, element, scan)) return false;
      address.lastElement = element;
    }
    while (!cursor.AtEnd() && cursor.Peek() != u']') cursor.Advance();
    if (!cursor.Take(u']')) return scan.Fail(kAddressSyntaxError);
  }
  if (cursor.Take(u'.')) {
    std::uint32_t bit = 0;
    if (!Number(cursor, 2, bit, scan)) return false;
    address.bit = static_cast<int>(bit);
  }
  if (!cursor.Take(u';')) return scan.Fail(kAddressSyntaxError);
  while (IsLetter(cursor.Peek()) || IsDigit(cursor.Peek()) || cursor.Peek() == u'_') {
    address.variable.push_back(cursor.Peek());
    cursor.Advance();
  }
  if (address.variable.empty() || !cursor.AtEnd()) return scan.Fail(kAddressSyntaxError);
  return true;
}

// The data type `requested` for a value of `kind`: its default, or one that carries it.
std::optional<int> TypeFor(int requested, engine::ValueKind kind) {
  const int scalar = ScalarType(requested);
  switch (kind) {
    case engine::ValueKind::String:
      if (scalar == DATATYPE_DEFAULT || scalar == DATATYPE_STRING) return DATATYPE_STRING;
      break;
    case engine::ValueKind::Boolean:
      if (scalar == DATATYPE_DEFAULT || scalar == DATATYPE_BOOLEAN) return DATATYPE_BOOLEAN;
      break;
    case engine::ValueKind::Long:
      if (scalar == DATATYPE_DEFAULT) return DATATYPE_LONG;
      if (scalar == DATATYPE_LONG || scalar == DATATYPE_DWORD) return scalar;
      break;
    case engine::ValueKind::Float:
      if (scalar == DATATYPE_DEFAULT || scalar == DATATYPE_FLOAT) return DATATYPE_FLOAT;
      break;
  }
  return std::nullopt;
}

engine::ValueKind KindOf(mmp::ItemType type) {
  switch (type) {
    case mmp::ItemType::Boolean:
      return engine::ValueKind::Boolean;
    case mmp::ItemType::Long:
      return engine::ValueKind::Long;
    case mmp::ItemType::Float:
      return engine::ValueKind::Float;
    case mmp::ItemType::String:
      break;
  }
  return engine::ValueKind::String;
}

int CheckMmio(int& dataType, int& access, OptoAddress& address) {
  const auto itemCode = mmp::FindItem(Ascii(address.itemName));
  if (!itemCode) return kAddressSyntaxError;
  const mmp::MmioItem& item = mmp::ItemAt(*itemCode);
  address.itemCode = *itemCode;
  const auto type = TypeFor(dataType, KindOf(item.type));
  if (!type) return kAddressBadDataType;
  if (access == kAccessDriverChooses) {
    access = item.access == mmp::ItemAccess::ReadOnly ? kAccessReadOnly : kAccessReadWrite;
  } else if (access != kAccessReadOnly && item.access == mmp::ItemAccess::ReadOnly) {
    return kAddressReadOnly;
  }
  address.writeOnly = item.access == mmp::ItemAccess::WriteOnly;
  address.readClear = item.readClear;
  if (address.module.value_or(0) > item.highestModule) return kAddressOutOfRange;
  if (item.moduleOnly) {
    if (!address.module) return kAddressSyntaxError;
  } else if (address.point < item.lowestPoint || address.point > item.highestPoint) {
    return kAddressOutOfRange;
  }
  int finalType = *type;
  address.place = mmp::PlaceOf(address.itemCode, address.point, address.module.value_or(0));
  address.dataSize = address.place.valueBytes;
  if (address.lastPoint) {
    if (!item.arrays) return kAddressNoArrays;
    if (*type == DATATYPE_STRING) return kAddressBadDataType;
    if (*address.lastPoint > item.highestPoint || *address.lastPoint < address.point) return kAddressOutOfRange;
    address.array = true;
    address.elements = *address.lastPoint - address.point + 1;
    address.dataSize = address.elements * (*type == DATATYPE_BOOLEAN ? 2 : 4);
    if (address.dataSize > kMaxArrayBytes) return kAddressBadArraySize;
    finalType += kArrayDataTypeOffset;
  }
  dataType = finalType;
  return kAddressValid;
}

int CheckCont(int& dataType, int& access, OptoAddress& address) {
  const auto type = engine::FindObjectType(Ascii(address.typeName));
  const auto property = engine::FindProperty(Ascii(address.propertyName));
  if (!type || !property) return kAddressSyntaxError;
  const engine::ObjectRules& rules = engine::RulesOf(*type);
  if (rules.property != *property || rules.table != address.element.has_value()) return kAddressSyntaxError;
  address.type = *type;
  if (address.element.value_or(0) > kMaxTableElement || address.lastElement.value_or(0) > kMaxTableElement) {
    return kAddressOutOfRange;
  }
  if (address.lastElement && *address.lastElement <= *address.element) return kAddressSyntaxError;
  const auto chosen = TypeFor(dataType, address.bit ? engine::ValueKind::Boolean : rules.value);
  if (!chosen) return kAddressBadDataType;
  if (access == kAccessDriverChooses) access = kAccessReadWrite;
  int finalType = *chosen;
  const bool wide = engine::IsWide(*type);
  if (address.bit) {
    if (!rules.bits || address.lastElement) return kAddressSyntaxError;
    if (*address.bit > kMaxBit) return kAddressOutOfRange;
    address.dataSize = 4;
  } else if (address.lastElement) {
    if (*chosen == DATATYPE_STRING) return kAddressNoArrays;
    address.array = true;
    address.elements = (*address.lastElement - *address.element + 1) * (wide ? 2 : 1);
    address.dataSize = address.elements * 4;
    if (address.dataSize > kMaxArrayBytes) return kAddressBadArraySize;
    finalType += kArrayDataTypeOffset;
  } else if (wide) {
    address.array = true;
    address.elements = 2;
    address.dataSize = 8;
    finalType += kArrayDataTypeOffset;
  } else {
    address.dataSize = *chosen == DATATYPE_STRING ? 1024 : 4;
  }
  dataType = finalType;
  return kAddressValid;
}

}  // namespace

int CheckOptoAddress(std::u16string_view text, int& dataType, int& access, OptoAddress& address) {
  if (protocols::HasControlCharacter(text)) return kAddressSyntaxError;
  const std::u16string kept = protocols::WithoutBlanks(text, protocols::Blanks::AnyWhiteSpace);
  TextCursor cursor(kept);
  Scan scan;
  address = {};
  if (cursor.Take(u'[')) {
    AddressTarget target;
    if (!ReadTarget(cursor, target, scan)) return scan.code;
    address.target = std::move(target);
  }
  const bool cont =
      address.target ? address.target->area == u"CONT" : cursor.Rest().find(u';') != std::u16string_view::npos;
  address.kind = cont ? AddressKind::Cont : AddressKind::Mmio;
  if (!(cont ? ScanCont(cursor, address, scan) : ScanMmio(cursor, address, scan))) return scan.code;
  return cont ? CheckCont(dataType, access, address) : CheckMmio(dataType, access, address);
}

std::optional<std::array<std::uint32_t, 4>> DeviceOctets(std::u16string_view id) {
  TextCursor cursor(id);
  cursor.SkipBlanks(protocols::Blanks::AnyWhiteSpace);
  const auto octets = kit::ReadDottedNumbers(cursor, {.blanksBeforeParts = false, .blanksAfterParts = false});
  cursor.SkipBlanks(protocols::Blanks::AnyWhiteSpace);
  if (!octets || !cursor.AtEnd()) return std::nullopt;
  if (!UsableOctets(*octets)) return std::nullopt;
  return octets;
}

std::u16string NormalDeviceId(const std::array<std::uint32_t, 4>& o) {
  return Decimal(o[0]) + u'.' + Decimal(o[1]) + u'.' + Decimal(o[2]) + u'.' + Decimal(o[3]);
}

std::u16string NormalBody(const OptoAddress& address) {
  if (address.kind == AddressKind::Mmio) {
    std::u16string text = address.itemName;
    if (address.module) text += u'(' + Decimal(*address.module) + u')';
    if (mmp::ItemAt(address.itemCode).moduleOnly) return text;
    text += u'[' + Decimal(address.point);
    if (address.lastPoint) text += u'-' + Decimal(*address.lastPoint);
    return text + u']';
  }
  std::u16string text = address.typeName + u';' + address.propertyName;
  if (address.element) {
    text += u'[' + Decimal(*address.element);
    if (address.lastElement) text += u'-' + Decimal(*address.lastElement);
    text += u']';
  }
  if (address.bit) text += u'.' + Decimal(static_cast<std::uint64_t>(*address.bit));
  return text + u';' + address.variable;
}

std::u16string NormalAddress(const OptoAddress& address) {
  if (!address.target) return NormalBody(address);
  const AddressTarget& t = address.target.value();
  return u'[' + t.area + u'|' + t.protocol + u'|' + t.word + u':' + Decimal(t.octets[0]) + u'.' + Decimal(t.octets[1]) +
         u'.' + Decimal(t.octets[2]) + u'.' + Decimal(t.octets[3]) + u':' + Decimal(t.port) + u']' +
         NormalBody(address);
}

}  // namespace nx::opto22
