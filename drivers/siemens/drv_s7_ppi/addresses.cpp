#include "drivers/siemens/drv_s7_ppi/addresses.h"

#include <array>
#include <cstdio>

#include "common/values/datatype.h"
#include "drivers/kit/text/text_cursor.h"
#include "drivers/kit/values/element_type.h"

namespace nx::s7ppi {
namespace {

struct AreaRow {
  std::u16string_view prefix;
  int defaultType;
  int defaultAccess;
};

constexpr std::array<AreaRow, kAreaCount> kAreas{{
    {u"V", DATATYPE_WORD, kAccessReadWrite},
    {u"I", DATATYPE_WORD, kAccessReadWrite},
    {u"Q", DATATYPE_WORD, kAccessReadWrite},
    {u"M", DATATYPE_WORD, kAccessReadWrite},
    {u"SM", DATATYPE_WORD, kAccessReadWrite},
    {u"T", DATATYPE_DWORD, kAccessReadWrite},
    {u"C", DATATYPE_WORD, kAccessReadWrite},
    {u"AI", DATATYPE_WORD, kAccessReadOnly},
    {u"AQ", DATATYPE_WORD, kAccessReadWrite},
    {u"HC", DATATYPE_DWORD, kAccessReadOnly},
}};

// The special memory bytes the controller keeps to itself.
constexpr std::uint32_t kFirstWritableSpecial = 30;

struct Parsed {
  std::u16string prefix;
  std::uint32_t number = 0;
  int bit = -1;
  std::uint32_t rows = 0;
  std::uint32_t columns = 0;
};

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

bool Parse(std::u16string_view text, Parsed& out) {
  kit::TextCursor cursor(text);
  while (!cursor.AtEnd() && !IsDigit(cursor.Peek()) && cursor.Peek() != u'.' && out.prefix.size() < 3) {
    out.prefix.push_back(cursor.Peek());
    cursor.Advance();
  }
  if (out.prefix.empty() || !IsDigit(cursor.Peek())) return false;
  const auto number = cursor.Number({.maxDigits = 6});
  if (!number) return false;
  out.number = static_cast<std::uint32_t>(*number);
  if (cursor.AtEnd()) return true;
  if (cursor.Take(u'.')) {
    const auto bit = cursor.Number({.maxDigits = 3});
    if (!bit) return false;
    out.bit = static_cast<int>(*bit);
    return cursor.AtEnd();
  }
  kit::ArrayDimensions dimensions;
  const kit::ArrayRules rules{.number = {.cap = 1'000'000, .maxDigits = 6}};
  if (kit::ReadArraySuffix(cursor, rules, dimensions) != kit::SuffixRead::Read || !cursor.AtEnd()) return false;
  out.rows = static_cast<std::uint32_t>(dimensions.rows);
  out.columns = static_cast<std::uint32_t>(dimensions.columns);
  return true;
}

bool AcceptedType(int type) {
  switch (kit::ScalarType(type)) {
    case DATATYPE_BYTE:
    case DATATYPE_SHORT:
    case DATATYPE_WORD:
    case DATATYPE_LONG:
    case DATATYPE_DWORD:
    case DATATYPE_FLOAT:
      return true;
    case DATATYPE_DEFAULT:
    case DATATYPE_STRING:
    case DATATYPE_BOOLEAN:
      return type < kArrayDataTypeOffset;
    default:
      return false;
  }
}

int AreaOf(std::u16string_view prefix) {
  const std::u16string upper = kit::UpperAscii(prefix);
  for (int i = 0; i < kAreaCount; ++i) {
    if (kAreas[static_cast<std::size_t>(i)].prefix == upper) return i;
  }
  return -1;
}

bool IsCountedArea(PpiArea area) { return area == PpiArea::T || area == PpiArea::C || area == PpiArea::HC; }
bool IsStatusArea(PpiArea area) { return area == PpiArea::T || area == PpiArea::C; }

// The type a Default tag gets from its bit (or string length); -1 when none fits.
int DefaultType(PpiArea area, int bit) {
  if (bit < 0) return kAreas[static_cast<std::size_t>(area)].defaultType;
  if (IsStatusArea(area)) return DATATYPE_BOOLEAN;
  if (bit < 8) return DATATYPE_BYTE;
  if (bit < 16) return DATATYPE_WORD;
  if (bit < 32) return DATATYPE_DWORD;
  return area == PpiArea::V ? DATATYPE_STRING : -1;
}

bool OneOf(int type, std::initializer_list<int> types) {
  for (const int t : types) {
    if (t == type) return true;
  }
  return false;
}

// Whether the area holds values of the (scalar) type at `number`; a check code.
int CheckAreaType(PpiArea area, int scalar, const Parsed& p) {
  switch (area) {
    case PpiArea::T:
      return OneOf(scalar, {DATATYPE_BOOLEAN, DATATYPE_LONG, DATATYPE_DWORD}) ? kAddressValid : kAddressBadDataType;
    case PpiArea::C:
      return OneOf(scalar, {DATATYPE_BOOLEAN, DATATYPE_SHORT, DATATYPE_WORD}) ? kAddressValid : kAddressBadDataType;
    case PpiArea::HC:
      return OneOf(scalar, {DATATYPE_LONG, DATATYPE_DWORD}) ? kAddressValid : kAddressBadDataType;
    case PpiArea::AI:
    case PpiArea::AQ:
      if (!OneOf(scalar, {DATATYPE_SHORT, DATATYPE_WORD})) return kAddressBadDataType;
      return p.bit >= 0 || p.number % 2 != 0 ? kAddressOutOfRange : kAddressValid;
    default:
      break;
  }
  switch (scalar) {
    case DATATYPE_STRING:
      return p.number + static_cast<std::uint32_t>(p.bit < 0 ? 1 : p.bit) < 65536 ? kAddressValid : kAddressOutOfRange;
    case DATATYPE_BOOLEAN:
    case DATATYPE_SHORT:
    case DATATYPE_WORD:
      return p.number < 65535 ? kAddressValid : kAddressOutOfRange;
    case DATATYPE_BYTE:
      return kAddressValid;
    case DATATYPE_LONG:
    case DATATYPE_DWORD:
    case DATATYPE_FLOAT:
      return p.number < 65533 ? kAddressValid : kAddressOutOfRange;
    default:
      return kAddressBadDataType;
  }
}

// The range of a bit number (or string length) by type; a check code.
int CheckBit(PpiArea area, int scalar, int bit) {
  if (bit < 0) {
    if (scalar == DATATYPE_STRING) return kAddressSyntaxError;
    return scalar == DATATYPE_BOOLEAN && !IsStatusArea(area) ? kAddressSyntaxError : kAddressValid;
  }
  switch (scalar) {
    case DATATYPE_STRING:
      return bit >= 1 && bit <= kMaxStringLength ? kAddressValid : kAddressOutOfRange;
    case DATATYPE_BOOLEAN:
    case DATATYPE_SHORT:
    case DATATYPE_WORD:
      return bit <= 15 ? kAddressValid : kAddressOutOfRange;
    case DATATYPE_BYTE:
      return bit <= 7 ? kAddressValid : kAddressOutOfRange;
    case DATATYPE_LONG:
    case DATATYPE_DWORD:
      return bit <= 31 ? kAddressValid : kAddressOutOfRange;
    default:
      return kAddressOutOfRange;
  }
}

std::uint32_t ElementBytes(int scalar) {
  switch (scalar) {
    case DATATYPE_SHORT:
    case DATATYPE_WORD:
      return 2;
    case DATATYPE_LONG:
    case DATATYPE_DWORD:
    case DATATYPE_FLOAT:
      return 4;
    default:
      return 1;
  }
}

// Arrays: at most 200 bytes, 100 words or 50 double words, inside the area.
int CheckArray(PpiArea area, int scalar, const Parsed& p) {
  if (p.rows == 0 || p.columns == 0) return kAddressOutOfRange;
  if (IsCountedArea(area)) return kAddressSyntaxError;
  const std::uint64_t count = std::uint64_t{p.rows} * p.columns;
  const std::uint32_t width = ElementBytes(scalar);
  if (count > 200 / width) return kAddressOutOfRange;
  return p.number + count * width - 1 > 0xFFFF ? kAddressOutOfRange : kAddressValid;
}

std::uint32_t Swapped16(std::uint32_t v) { return ((v & 0xFF) << 8) | ((v >> 8) & 0xFF); }
std::uint32_t Reversed32(std::uint32_t v) {
  return ((v & 0xFF) << 24) | ((v & 0xFF00) << 8) | ((v >> 8) & 0xFF00) | (v >> 24);
}

std::uint32_t MaskOf(PpiArea area, int scalar, int bit) {
  if (IsStatusArea(area) && scalar == DATATYPE_BOOLEAN) return area == PpiArea::T ? 1u << 1 : 1u << 4;
  if (bit < 0 || scalar == DATATYPE_STRING) return 0xFFFFFFFFu;
  const std::uint32_t mask = 1u << bit;
  if (OneOf(scalar, {DATATYPE_BOOLEAN, DATATYPE_SHORT, DATATYPE_WORD})) return Swapped16(mask);
  if (OneOf(scalar, {DATATYPE_LONG, DATATYPE_DWORD})) return Reversed32(mask);
  return mask;
}

std::uint32_t DataSizeOf(int scalar, const Parsed& p) {
  if (scalar == DATATYPE_STRING) return static_cast<std::uint32_t>(p.bit < 0 ? 1 : p.bit) + 1;
  if (scalar == DATATYPE_BOOLEAN) return 2;
  const std::uint32_t width = ElementBytes(scalar);
  return p.rows != 0 ? p.rows * p.columns * width : width;
}

std::u16string NormalForm(const Parsed& p, PpiArea area, int scalar, bool array) {
  char digits[40];
  std::snprintf(digits, sizeof digits, "%05u", p.number);
  std::u16string text = p.prefix;
  for (const char* c = digits; *c != 0; ++c) text.push_back(static_cast<char16_t>(*c));
  if (array) {
    std::snprintf(digits, sizeof digits, "[%u][%u]", p.rows, p.columns);
  } else if (p.bit >= 0 && (!IsStatusArea(area) || scalar == DATATYPE_STRING)) {
    std::snprintf(digits, sizeof digits, ".%02d", p.bit);
  } else {
    digits[0] = 0;
  }
  for (const char* c = digits; *c != 0; ++c) text.push_back(static_cast<char16_t>(*c));
  return text;
}

}  // namespace

bool PpiAddress::IsStatus() const { return (area == PpiArea::T || area == PpiArea::C) && type == DATATYPE_BOOLEAN; }

std::u16string_view PrefixOf(PpiArea area) { return kAreas[static_cast<std::size_t>(area)].prefix; }

int CheckAddress(std::u16string_view text, int& type, int& access, PpiAddress& out) {
  while (!text.empty() && text.back() == u' ') text.remove_suffix(1);
  if (!AcceptedType(type)) return kAddressBadDataType;
  Parsed p;
  if (!Parse(text, p)) return kAddressSyntaxError;
  const int index = AreaOf(p.prefix);
  if (index < 0) return kAddressSyntaxError;
  const auto area = static_cast<PpiArea>(index);
  const bool array = p.rows != 0 || p.columns != 0;
  if (type >= kArrayDataTypeOffset && !array) return kAddressBadDataType;
  int scalar = kit::ScalarType(type);
  if (scalar == DATATYPE_DEFAULT) scalar = DefaultType(area, p.bit);
  if (scalar < 0) return kAddressOutOfRange;
  const bool readOnlyPlace = (area == PpiArea::SM && p.number < kFirstWritableSpecial) ||
                             (IsStatusArea(area) && scalar == DATATYPE_BOOLEAN) || area == PpiArea::AI ||
                             area == PpiArea::HC;
  if (array && p.bit >= 0) return kAddressBadDataType;
  if (array && OneOf(scalar, {DATATYPE_STRING, DATATYPE_BOOLEAN})) return kAddressBadDataType;
  if (p.number > 0xFFFF) return kAddressOutOfRange;
  if (const int code = CheckAreaType(area, scalar, p); code != kAddressValid) return code;
  if (access == kAccessReadWrite && readOnlyPlace) return kAddressReadOnly;
  if (!(IsStatusArea(area) && p.bit >= 0 && scalar == DATATYPE_BOOLEAN)) {
    if (const int code = CheckBit(area, scalar, p.bit); code != kAddressValid) return code;
  }
  if (array) {
    if (const int code = CheckArray(area, scalar, p); code != kAddressValid) return code;
  }
  if (access == kAccessDriverChooses)
    access = readOnlyPlace ? kAccessReadOnly : kAreas[static_cast<std::size_t>(area)].defaultAccess;
  type = array ? scalar + kArrayDataTypeOffset : scalar;
  out = PpiAddress{.area = area,
                   .number = p.number,
                   .bit = scalar == DATATYPE_STRING && p.bit < 0 ? 1 : p.bit,
                   .rows = array ? p.rows : 0,
                   .columns = array ? p.columns : 0,
                   .type = type,
                   .access = access,
                   .mask = MaskOf(area, scalar, p.bit),
                   .dataSize = DataSizeOf(scalar, p),
                   .normal = NormalForm(p, area, scalar, array)};
  return kAddressValid;
}

}  // namespace nx::s7ppi
