#include "drivers/adkoyo/ecom/addresses.h"

#include <array>
#include <cstdio>

#include "common/values/datatype.h"
#include "drivers/adkoyo/ecom/models.h"
#include "drivers/kit/text/text_cursor.h"
#include "drivers/vallib_3/driver_hooks.h"

namespace nx::ecom {
namespace {

constexpr std::uint32_t kMaxDecimalLooking = 65535;
constexpr std::size_t kMaxPart = 63;
constexpr std::uint64_t kMaxDimension = 65535;
constexpr std::uint64_t kMaxDotNumber = 1u << 20;
constexpr int kArrayOffset = DATATYPE_STRING_ARRAY;

struct AddressType {
  const char16_t* prefix;
  std::uint16_t baseWord;  // of a bit area; V-memory sends its own word + 1
  std::uint16_t bitCode;
  std::uint8_t areaId;
  bool segmented;  // a bit area of more than one 1024-bit block
};
constexpr std::array<AddressType, kVMemoryType + 1> kTypes{{
    {u"X", 0x4101, 0xE000, 1, false},
    {u"Y", 0x4141, 0xE800, 2, false},
    {u"C", 0x4181, 0xF000, 5, true},
    {u"S", 0x4201, 0xF800, 6, false},
    {u"SP", 0x4281, 0xFE00, 4, false},
    {u"T", 0x4241, 0xFC00, 9, false},
    {u"CT", 0x4261, 0xFD00, 10, false},
    {u"GX", 0x4001, 0xC000, 7, true},
    {u"GY", 0x4081, 0xD000, 11, true},
    {u"V", 0, 0, 8, false},
}};

// What follows the prefix.
struct Parsed {
  std::uint32_t value = 0;
  bool dot = false;
  std::uint64_t dotNumber = 0;
  StringMode mode = StringMode::None;
  bool array = false;
  std::uint64_t rows = 0;
  std::uint64_t columns = 0;
};

bool IsLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

int ReadPrefix(kit::TextCursor& cursor, std::uint8_t& typeIndex) {
  std::u16string prefix;
  while (IsLetter(cursor.Peek())) {
    prefix += kit::UpperAscii(cursor.Peek());
    cursor.Advance();
    if (prefix.size() > kMaxPart) return kAddressSyntaxError;
  }
  for (std::size_t i = 0; i < kTypes.size(); ++i) {
    if (prefix == kTypes[i].prefix) {
      typeIndex = static_cast<std::uint8_t>(i);
      return kAddressValid;
    }
  }
  return kAddressSyntaxError;
}

bool OnlyBlanks(kit::TextCursor& cursor) {
  cursor.SkipBlanks();
  return cursor.AtEnd();
}

// The octal number (blanks ignored, none counting as 0), then a dot suffix or brackets.
int ReadRest(kit::TextCursor& cursor, Parsed& p) {
  std::uint32_t decimalLooking = 0;
  while (!cursor.AtEnd() && cursor.Peek() != u'.' && cursor.Peek() != u'[') {
    const char16_t c = cursor.Peek();
    cursor.Advance();
    if (c == u' ') continue;
    if (c < u'0' || c > u'7') return kAddressSyntaxError;
    decimalLooking = decimalLooking * 10 + static_cast<std::uint32_t>(c - u'0');
    if (decimalLooking > kMaxDecimalLooking) return kAddressSyntaxError;
    p.value = p.value * 8 + static_cast<std::uint32_t>(c - u'0');
  }
  if (cursor.Take(u'.')) {
    const auto number = cursor.Number({.base = 10, .cap = kMaxDotNumber});
    if (!number) return kAddressSyntaxError;
    p.dot = true;
    p.dotNumber = *number;
    if (cursor.TakeNoCase(u'H')) {
      p.mode = StringMode::High;
    } else if (cursor.TakeNoCase(u'L')) {
      p.mode = StringMode::Low;
    }
    return OnlyBlanks(cursor) ? kAddressValid : kAddressSyntaxError;
  }
  if (cursor.AtEnd()) return kAddressValid;
  kit::ArrayDimensions dimensions;
  const kit::ArrayRules rules{.blanks = true, .limit = kMaxDimension};
  switch (kit::ReadArraySuffix(cursor, rules, dimensions)) {
    case kit::SuffixRead::Read:
      break;
    case kit::SuffixRead::OutOfRange:
      return kAddressBadArraySize;
    default:
      return kAddressSyntaxError;
  }
  if (!OnlyBlanks(cursor) || dimensions.rows == 0 || dimensions.columns == 0) return kAddressSyntaxError;
  p.array = true;
  p.rows = dimensions.rows;
  p.columns = dimensions.columns;
  return kAddressValid;
}

std::u16string Formatted(const char* format, auto... values) {
  char text[96];
  std::snprintf(text, sizeof text, format, values...);
  return {text, text + std::char_traits<char>::length(text)};
}

std::u16string Canonical(const AddressType& t, const Parsed& p) {
  const std::u16string prefix = t.prefix;
  const std::string narrow(prefix.begin(), prefix.end());
  if (p.array && p.rows == 1) return Formatted("%s%o[%llu]", narrow.c_str(), p.value, p.columns);
  if (p.array) return Formatted("%s%o[%llu][%llu]", narrow.c_str(), p.value, p.rows, p.columns);
  if (p.mode != StringMode::None) {
    return Formatted("%s%o.%llu%c", narrow.c_str(), p.value, p.dotNumber, p.mode == StringMode::High ? 'H' : 'L');
  }
  if (p.dot) return Formatted("%s%o.%llu", narrow.c_str(), p.value, p.dotNumber);
  return Formatted("%s%o", narrow.c_str(), p.value);
}

int CheckBitArea(int model, std::uint8_t typeIndex, const Parsed& p, int& type, EcomAddress& out) {
  auto checkType = [&type] {
    if (type == DATATYPE_DEFAULT) type = DATATYPE_BOOLEAN;
    return type == DATATYPE_BOOLEAN;
  };
  const auto area = static_cast<BitArea>(typeIndex);
  if (area == BitArea::X && !checkType()) return kAddressBadDataType;
  if (p.dot) return kAddressSyntaxError;
  if (p.array) return kAddressNoArrays;
  if (!checkType()) return kAddressBadDataType;
  const auto ranges = BitAreaRanges(model, area);
  if (ranges.empty()) return kAddressNotSupportedByModel;
  bool inside = false;
  for (const OctalRange& r : ranges) inside = inside || r.Holds(p.value);
  if (!inside) return kAddressOutOfRange;
  const AddressType& t = kTypes[typeIndex];
  out.baseWord = t.baseWord;
  out.wordOffset = static_cast<std::uint16_t>(p.value / 16);
  out.mask = std::int64_t{1} << (p.value % 16);
  out.bitAddress = static_cast<std::uint16_t>(t.bitCode + p.value);
  out.segment = t.segmented ? static_cast<std::uint16_t>(p.value / kBlockBits) : 0;
  return kAddressValid;
}

// The type of a V address given as Default.
int DefaultVType(const Parsed& p) {
  if (p.value <= 0377 || (p.value >= 01000 && p.value <= 01177)) return DATATYPE_BCD;
  if (p.dot) return p.mode == StringMode::None ? DATATYPE_BOOLEAN : DATATYPE_STRING;
  return DATATYPE_SHORT;
}

// A bit or a string of a V word: the type's own rules.
int CheckDot(const Parsed& p, int scalar) {
  if (p.mode != StringMode::None) return scalar == DATATYPE_STRING ? kAddressValid : kAddressBadDataType;
  switch (scalar) {
    case DATATYPE_BOOLEAN:
    case DATATYPE_SHORT:
    case DATATYPE_WORD:
      return p.dotNumber <= 15 ? kAddressValid : kAddressSyntaxError;
    case DATATYPE_LONG:
    case DATATYPE_DWORD:
      return p.dotNumber <= 31 ? kAddressValid : kAddressSyntaxError;
    case DATATYPE_STRING:
      return kAddressSyntaxError;
    default:
      return kAddressBadDataType;
  }
}

int CheckVMemory(int model, const Parsed& p, int& scalar, EcomAddress& out) {
  if (scalar == DATATYPE_DEFAULT) scalar = DefaultVType(p);
  if (p.array && scalar == DATATYPE_BOOLEAN) return kAddressNoArrays;
  if (!p.dot && (scalar == DATATYPE_STRING || scalar == DATATYPE_BOOLEAN)) return kAddressBadDataType;
  if (p.dot) {
    if (const int code = CheckDot(p, scalar); code != kAddressValid) return code;
  }
  const OctalRange* region = nullptr;
  for (const OctalRange& r : VMemoryRegions(model)) {
    if (r.Holds(p.value)) {
      region = &r;
      break;
    }
  }
  if (region == nullptr) return kAddressOutOfRange;
  out.wordMemory = true;
  if (p.mode != StringMode::None) {
    if (!region->block || p.dotNumber % 2 != 0 || p.dotNumber < 2 || p.dotNumber > kMaxBlockBytes ||
        p.value + p.dotNumber / 2 - 1 > region->high) {
      return kAddressOutOfRange;
    }
    out.byteCount = static_cast<std::uint32_t>(p.dotNumber);
    out.baseWord = static_cast<std::uint16_t>(p.value + 1);
    return kAddressValid;
  }
  if (p.array) {
    if (!region->block) return kAddressOutOfRange;
    const std::uint64_t bytes = std::uint64_t{GetDataTypeSize(static_cast<DATATYPE>(scalar))} * p.rows * p.columns;
    if (bytes > kMaxBlockBytes || p.value + bytes / 2 - 1 > region->high) return kAddressBadArraySize;
    out.byteCount = static_cast<std::uint32_t>(bytes);
    out.baseWord = static_cast<std::uint16_t>(p.value + 1);
    return kAddressValid;
  }
  if (p.dot) out.mask = std::int64_t{1} << p.dotNumber;
  out.segment = static_cast<std::uint16_t>(p.value / kBlockWords);
  out.wordOffset = static_cast<std::uint16_t>(p.value % kBlockWords);
  out.baseWord = static_cast<std::uint16_t>(out.segment * kBlockWords + 1);
  return kAddressValid;
}

constexpr std::uint32_t TypeBit(int type) { return std::uint32_t{1} << type; }
// Char, Byte, Double and Date have no place here.
constexpr std::uint32_t kAllowedTypes = TypeBit(DATATYPE_STRING) | TypeBit(DATATYPE_BOOLEAN) | TypeBit(DATATYPE_SHORT) |
                                        TypeBit(DATATYPE_WORD) | TypeBit(DATATYPE_LONG) | TypeBit(DATATYPE_DWORD) |
                                        TypeBit(DATATYPE_FLOAT) | TypeBit(DATATYPE_BCD) | TypeBit(DATATYPE_LBCD);

bool Allowed(int scalar) {
  return scalar == DATATYPE_DEFAULT || (scalar >= 0 && scalar < 32 && (kAllowedTypes & TypeBit(scalar)) != 0);
}

}  // namespace

int CheckAddress(int model, std::u16string_view text, int& type, EcomAddress& out) {
  if (model < 0 || model >= kModelCount) return kAddressNotSupportedByModel;
  int scalar = type >= kArrayOffset ? type - kArrayOffset : type;
  if (!Allowed(scalar)) return kAddressBadDataType;
  kit::TextCursor cursor(text);
  EcomAddress result;
  if (const int code = ReadPrefix(cursor, result.typeIndex); code != kAddressValid) return code;
  cursor.SkipBlanks();
  if (cursor.AtEnd()) return kAddressSyntaxError;
  kit::TextCursor rest(cursor.Rest().substr(0, kMaxPart));
  Parsed p;
  if (const int code = ReadRest(rest, p); code != kAddressValid) return code;
  const int code = result.typeIndex == kVMemoryType ? CheckVMemory(model, p, scalar, result)
                                                    : CheckBitArea(model, result.typeIndex, p, scalar, result);
  if (code != kAddressValid) return code;
  result.value = static_cast<std::uint16_t>(p.value);
  result.dotNumber = p.dot ? static_cast<int>(p.dotNumber) : -1;
  result.stringMode = p.mode;
  result.rows = static_cast<std::uint32_t>(p.rows);
  result.columns = static_cast<std::uint32_t>(p.columns);
  result.areaId = kTypes[result.typeIndex].areaId;
  result.canonical = Canonical(kTypes[result.typeIndex], p);
  type = p.array ? scalar + kArrayOffset : scalar;
  out = std::move(result);
  return kAddressValid;
}

}  // namespace nx::ecom
