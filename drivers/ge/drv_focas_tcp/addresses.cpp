/*
 * Reads a tag's address text into a FocasAddress and checks it against the device in two passes.
 * CheckAddress first has ParseAddressText pick one of three grammars from the first two
 * characters, which settles syntax and area. The area then selects a validator, which checks type,
 * access and range and fills in the defaults. For PMC and macro addresses the validator ends by
 * working out the read block and the byte offset in it. CanonicalText turns the parsed fields back
 * into padded text, and NormalDeviceId separately normalises a device's IPv4 text.
 */
#include "drivers/ge/drv_focas_tcp/addresses.h"

#include <algorithm>

#include "common/values/datatype.h"
#include "drivers/ge/drv_focas_tcp/models.h"
#include "drivers/kit/text/device_id.h"
#include "drivers/kit/text/text_cursor.h"
#include "drivers/vallib_3/driver_hooks.h"

namespace nx::focas_tcp {
namespace {

constexpr std::uint64_t kNumberLimit = 65535;
constexpr std::uint64_t kLengthLimit = 120;
constexpr int kMaxStringLength = 120;
constexpr std::size_t kMaxOffsetWord = 16;
// Dimensions are capped so that rows x columns cannot overflow; any size this large fails
// the array size check.
constexpr kit::NumberRules kDimension{.cap = 1000000};
// The cap is one above the limit so that an oversized number reads as 65536 and fails the range
// test; capped at 65535 it would pass as a valid number.
constexpr kit::NumberRules kNumber{.cap = kNumberLimit + 1};

bool IsLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

// Sets count, which is what makes IsArray true. With both dimensions at their cap the product is
// 1,000,000,000,000, which fits 64 bits but not the field, so it is held at INT32_MAX; a plain
// cast could leave a small or negative count.
void SetDimensions(FocasAddress& address, const kit::ArrayDimensions& dimensions) {
  address.rows = static_cast<std::int32_t>(dimensions.rows);
  address.columns = static_cast<std::int32_t>(dimensions.columns);
  address.count = static_cast<std::int32_t>(std::min<std::uint64_t>(dimensions.rows * dimensions.columns, INT32_MAX));
}

// "[c]" or "[r][c]", the second bracket directly or after one blank; the cursor is at the
// first '['. Anything after the last ']' is a syntax error.
int ReadArray(kit::TextCursor& cursor, FocasAddress& address) {
  kit::ArrayDimensions dimensions;
  if (kit::ReadArraySuffix(cursor, {.number = kDimension}, dimensions) != kit::SuffixRead::Read) {
    return kAddressSyntaxError;
  }
  // A one-dimensional suffix keeps its size in columns, so when a second bracket follows, the
  // first size moves to rows: "[2] [3]" becomes 2 rows of 3 columns with a count of 6. A second
  // suffix with two dimensions of its own is refused.
  if (dimensions.oneDimension && cursor.Take(u' ')) {
    kit::ArrayDimensions second;
    if (kit::ReadArraySuffix(cursor, {.number = kDimension}, second) != kit::SuffixRead::Read || !second.oneDimension) {
      return kAddressSyntaxError;
    }
    dimensions = {.oneDimension = false, .rows = dimensions.columns, .columns = second.columns};
  }
  if (!cursor.AtEnd()) return kAddressSyntaxError;
  SetDimensions(address, dimensions);
  return kAddressValid;
}

// After the number: the end, an array, or one blank followed by an array or the end.
int ReadArrayPart(kit::TextCursor& cursor, FocasAddress& address) {
  if (cursor.AtEnd()) return kAddressValid;
  if (cursor.Peek() == u'[') return ReadArray(cursor, address);
  if (!cursor.Take(u' ')) return kAddressSyntaxError;
  if (cursor.AtEnd()) return kAddressValid;
  return cursor.Peek() == u'[' ? ReadArray(cursor, address) : kAddressSyntaxError;
}

// A number of at most 65535: kAddressValid, kAddressSyntaxError (no digits) or
// kAddressOutOfRange.
int ReadNumber(kit::TextCursor& cursor, std::uint64_t& value) {
  const auto number = cursor.Number(kNumber);
  if (!number) return kAddressSyntaxError;
  if (*number > kNumberLimit) return kAddressOutOfRange;
  value = *number;
  return kAddressValid;
}

// Takes an area letter, a number and then either an array or a dot part, not both. Bit and string
// length share address.bit and are told apart by the closing M: "D00100.020 M" gives bit 20 with
// isString, "X00000.3" gives bit 3.
int ParsePmcAddress(kit::TextCursor& cursor, FocasAddress& address) {
  const int area = FindPmcType(cursor.Peek());
  if (!IsLetter(cursor.Peek()) || area < 0) return kAddressSyntaxError;
  cursor.Advance();
  address.area = static_cast<std::uint8_t>(area);
  std::uint64_t number = 0;
  if (const int code = ReadNumber(cursor, number); code != kAddressValid) return code;
  address.number = static_cast<std::uint16_t>(number);
  if (cursor.Peek() != u'.') return ReadArrayPart(cursor, address);
  cursor.Advance();
  // The limit is that of a string length, because the M has not been read yet. A bit such as .9
  // passes here and is refused by ValidatePmcAddress.
  const auto bit = cursor.Number({.cap = kLengthLimit + 1});
  if (!bit) return kAddressSyntaxError;
  if (*bit > kLengthLimit) return kAddressOutOfRange;
  address.bit = static_cast<std::int32_t>(*bit);
  if (cursor.AtEnd()) return kAddressValid;
  if (!cursor.Take(u' ')) return kAddressSyntaxError;
  if (cursor.AtEnd()) return kAddressValid;
  if (!cursor.TakeNoCase(u'M') || !cursor.AtEnd()) return kAddressSyntaxError;
  address.isString = true;
  return kAddressValid;
}

// WORD:first:second; a number absent from the text stays 65535.
int ParseOffsetAddress(kit::TextCursor& cursor, FocasAddress& address) {
  std::u16string word;
  while (IsLetter(cursor.Peek())) {
    if (word.size() == kMaxOffsetWord) return kAddressSyntaxError;
    word += kit::UpperAscii(cursor.Peek());
    cursor.Advance();
  }
  if (word == u"TOFS") {
    address.area = kAreaToolOffset;
  } else if (word == u"ZOFS") {
    address.area = kAreaWorkOffset;
  } else {
    return kAddressSyntaxError;
  }
  // The text may end before either colon, so "TOFS" and "TOFS:64" parse; the field left at 65535
  // then fails the range test in ValidateOffset. A colon without digits is a syntax error.
  for (std::uint16_t* field : {&address.offsetFirst, &address.offsetSecond}) {
    if (cursor.AtEnd()) return kAddressValid;
    if (!cursor.Take(u':')) return kAddressSyntaxError;
    std::uint64_t number = 0;
    if (const int code = ReadNumber(cursor, number); code != kAddressValid) return code;
    *field = static_cast<std::uint16_t>(number);
  }
  return cursor.AtEnd() ? kAddressValid : kAddressSyntaxError;
}

// The number alone decides the macro area, with the upper ends taken from the model and the ranges
// tried from the lowest up. A number that fits none of them, such as 0, is out of range.
int ParseMacroAddress(kit::TextCursor& cursor, int model, FocasAddress& address) {
  cursor.Advance();  // '#'
  std::uint64_t number = 0;
  if (const int code = ReadNumber(cursor, number); code != kAddressValid) return code;
  const int limitModel = model >= 0 && model < kModelCount ? model : 0;
  if (number >= 1 && number <= static_cast<std::uint64_t>(AreaLimit(limitModel, kAreaMacroLocal))) {
    address.area = kAreaMacroLocal;
  } else if (number >= 100 && number <= static_cast<std::uint64_t>(AreaLimit(limitModel, kAreaMacroCommon))) {
    address.area = kAreaMacroCommon;
  } else if (number >= 1000 && number <= static_cast<std::uint64_t>(AreaLimit(limitModel, kAreaMacroKept))) {
    address.area = kAreaMacroKept;
  } else {
    return kAddressOutOfRange;
  }
  address.number = static_cast<std::uint16_t>(number);
  return ReadArrayPart(cursor, address);
}

int ScalarSize(int type, const FocasAddress& address) {
  switch (type) {
    case DATATYPE_BOOLEAN:
    case DATATYPE_CHAR:
    case DATATYPE_BYTE:
      return 1;
    case DATATYPE_SHORT:
    case DATATYPE_WORD:
      return 2;
    case DATATYPE_LONG:
    case DATATYPE_DWORD:
    case DATATYPE_FLOAT:
      return 4;
    case DATATYPE_STRING:
      return address.bit;
    default:
      return 1;
  }
}

// Completes the type and access in place, so after a failure code the check may be half filled.
// The type has to be settled before the range tests, which depend on its size.
int ValidatePmcAddress(AddressCheck& check, const AddressDevice& device) {
  FocasAddress& a = check.address;
  int lower = 0;
  int upper = 0;
  if (device.slave) {
    if (!IsUnsolicitedModel(device.model)) return kAddressOutOfRange;
    const int count = std::clamp(device.dataAreaCount, 0, kMaxDataAreas);
    // The search stops at the first area that holds the start byte, so where two overlap the lower
    // index wins. A value must then fit wholly within that area, even if another one adjoins it.
    for (int i = 0; i < count && a.dataArea < 0; ++i) {
      const DataArea& area = device.dataAreas[static_cast<std::size_t>(i)];
      if (area.type == a.area && area.start <= a.number && a.number <= area.end) {
        a.dataArea = static_cast<std::int16_t>(i);
        lower = area.start;
        upper = area.end;
      }
    }
    if (a.dataArea < 0) return kAddressOutOfRange;
    if (check.access == kAccessDriverChooses) check.access = kAccessReadOnly;
    if (check.access != kAccessReadOnly) return kAddressReadOnly;
  } else {
    if (device.model >= kModelCount) return kAddressModelNotServed;
    if (check.access == kAccessDriverChooses)
      check.access = IsWritableArea(a.area) ? kAccessReadWrite : kAccessReadOnly;
    if (check.access != kAccessReadOnly && !IsWritableArea(a.area)) return kAddressReadOnly;
    upper = AreaLimit(device.model, a.area);
  }
  int& type = check.dataType;
  if (type == DATATYPE_DEFAULT) {
    type = a.bit < 0 ? AreaDefaultType(a.area) : a.isString ? DATATYPE_STRING : DATATYPE_BOOLEAN;
  }
  if (type < DATATYPE_STRING || type > DATATYPE_FLOAT) return kAddressBadDataType;
  if (a.isString) {
    if (type != DATATYPE_STRING) return kAddressBadDataType;
    if (a.bit < 1 || a.bit > kMaxStringLength) return kAddressOutOfRange;
  } else if (a.bit >= 0) {
    // Bit and BOOLEAN require each other: "R00100.3" as BYTE and "R00100" as BOOLEAN are both
    // refused.
    if (a.bit > 7) return kAddressOutOfRange;
    if (type != DATATYPE_BOOLEAN) return kAddressBadDataType;
  } else if (type == DATATYPE_BOOLEAN || type == DATATYPE_STRING) {
    return kAddressBadDataType;
  }
  if (a.IsArray() && (type == DATATYPE_BOOLEAN || type == DATATYPE_STRING)) return kAddressBadDataType;
  const int size = ScalarSize(type, a);
  // The value's last byte must also lie within the area. With upper 99 a DWORD may start at 96,
  // covering 96 to 99, while 97 is out of range.
  const int highest = upper - (size - 1);
  if (a.number < lower || a.number > highest) return kAddressOutOfRange;
  if (a.IsArray()) {
    // Taken in 64 bits because count can be as large as INT32_MAX. The array must fit one request
    // and end inside the area: ten WORDs at 80 take 20 bytes and end at 99, so they fail if upper
    // is 98.
    const std::int64_t bytes = static_cast<std::int64_t>(size) * a.count;
    if (bytes < 1 || bytes > device.maxRequestSize || a.number + bytes - 1 > upper) return kAddressBadArraySize;
    type += kArrayDataTypeOffset;
  }
  // Places the address in blocks of the request size: with 256, byte 300 lies in block 1 at offset
  // 44. The floor of 1 prevents a division by zero.
  const int perBlock = std::max(device.maxRequestSize, 1);
  a.block = static_cast<std::uint16_t>(a.number / perBlock);
  a.byteOffset = static_cast<std::uint16_t>(a.number % perBlock);
  if (a.bit >= 0 && !a.isString) a.bitMask = static_cast<std::int16_t>(1 << a.bit);
  return kAddressValid;
}

// The first index starts at 1, the second at 0. A part absent from the text is still 65535 and so
// fails the upper limit without a test of its own.
int ValidateOffset(AddressCheck& check, int firstHighest, int secondHighest) {
  const FocasAddress& a = check.address;
  if (check.dataType == DATATYPE_DEFAULT) check.dataType = DATATYPE_LONG;
  if (check.dataType != DATATYPE_LONG && check.dataType != DATATYPE_DWORD) return kAddressBadDataType;
  if (check.access == kAccessDriverChooses) check.access = kAccessReadWrite;
  if (a.offsetFirst < 1 || a.offsetFirst > firstHighest || a.offsetSecond > secondHighest) return kAddressOutOfRange;
  return kAddressValid;
}

int ValidateMacroAddress(AddressCheck& check, const AddressDevice& device) {
  FocasAddress& a = check.address;
  if (device.slave) return kAddressSyntaxError;
  if (check.access == kAccessDriverChooses) check.access = IsWritableArea(a.area) ? kAccessReadWrite : kAccessReadOnly;
  if (check.access != kAccessReadOnly && !IsWritableArea(a.area)) return kAddressReadOnly;
  if (check.dataType == DATATYPE_DEFAULT) check.dataType = DATATYPE_FLOAT;
  if (check.dataType != DATATYPE_FLOAT) return kAddressBadDataType;
  const int first = a.area == kAreaMacroLocal ? 1 : a.area == kAreaMacroCommon ? 100 : 1000;
  const int last = a.area == kAreaMacroLocal ? 33 : a.area == kAreaMacroCommon ? 999 : 9999;
  if (a.number < first || a.number > last) return kAddressOutOfRange;
  const int perBlock = std::max(device.maxRequestSize / 8, 1);
  if (a.IsArray()) {
    if (a.area == kAreaMacroKept) return kAddressNoArrays;
    // An array must stay within its area and one request. #0029 [5] ends at 33 and fits the local
    // macros, #0030 [5] would end at 34 and fails; a request size of 256 allows 32 elements.
    if (a.count < 1 || a.count > device.maxRequestSize / 8 || a.number + a.count - 1 > last) {
      return kAddressBadArraySize;
    }
    check.dataType = DATATYPE_FLOAT_ARRAY;
  }
  a.block = static_cast<std::uint16_t>(a.number / perBlock);
  // The offset counts 4 bytes per macro, the size of a float, although the block holds
  // maxRequestSize / 8 macros. With 256 that is 32 to a block, so #0100 lies in block 3 at offset
  // 16.
  a.byteOffset = static_cast<std::uint16_t>(a.number % perBlock * 4);
  return kAddressValid;
}

}  // namespace

int ParseAddressText(std::u16string_view text, int model, FocasAddress& address) {
  kit::TextCursor cursor(text);
  if (cursor.Peek() == u'#') return ParseMacroAddress(cursor, model, address);
  // A PMC area is one letter followed by its number, so a letter in second place means an offset
  // word. The size test keeps a one-character text from being indexed past its end.
  if (text.size() > 1 && IsLetter(text[1])) return ParseOffsetAddress(cursor, address);
  return ParsePmcAddress(cursor, address);
}

AddressCheck CheckAddress(std::u16string_view text, const AddressDevice& device, int dataType, int access) {
  AddressCheck check{.address = {.model = device.model}, .dataType = ScalarType(dataType), .access = access};
  check.code = ParseAddressText(text, device.model, check.address);
  if (check.code != kAddressValid) return check;
  const int area = check.address.area;
  if (IsPmcArea(area)) {
    check.code = ValidatePmcAddress(check, device);
  } else if (area == kAreaToolOffset) {
    check.code = ValidateOffset(check, 64, 9);
  } else if (area == kAreaWorkOffset) {
    check.code = ValidateOffset(check, 32, 306);
  } else {
    check.code = ValidateMacroAddress(check, device);
  }
  return check;
}

// Pads the numbers so that different spellings of one address give the same text: "D100.20 m"
// becomes "D00100.020 M", "TOFS:5:3" becomes "TOFS:05:3". The address must have passed the check,
// since an absent offset would be written as 65535.
CString CanonicalText(const FocasAddress& address) {
  CString text;
  const WCHAR* name = AreaName(address.area);
  if (address.area == kAreaToolOffset) {
    text.Format(u"%s:%02d:%d", name, address.offsetFirst, address.offsetSecond);
    return text;
  }
  if (address.area == kAreaWorkOffset) {
    text.Format(u"%s:%02d:%03d", name, address.offsetFirst, address.offsetSecond);
    return text;
  }
  if (IsMacroArea(address.area)) {
    text.Format(u"%s%04d", name, address.number);
  } else if (address.isString) {
    text.Format(u"%s%05d.%03d M", name, address.number, address.bit);
  } else if (address.bit >= 0) {
    text.Format(u"%s%05d.%01d", name, address.number, address.bit);
  } else {
    text.Format(u"%s%05d", name, address.number);
  }
  if (address.IsArray()) {
    const kit::ArrayDimensions dimensions{.oneDimension = address.rows == 1,
                                          .rows = static_cast<std::uint64_t>(address.rows),
                                          .columns = static_cast<std::uint64_t>(address.columns)};
    text += kit::FormatArraySuffix(dimensions).c_str();
  }
  return text;
}

std::u16string NormalDeviceId(std::u16string_view text) {
  // Blanks may also stand between the digits of the first three numbers: they go before the
  // text is read as an address, whose last number then takes blanks only around it.
  const std::size_t lastDot = text.rfind(u'.');
  std::u16string joined = lastDot == std::u16string_view::npos
                              ? std::u16string(text)
                              : kit::WithoutBlanks(text.substr(0, lastDot)) + std::u16string(text.substr(lastDot));
  const kit::DottedCheck check = kit::CheckDotted(joined, kit::Ipv4Rules{}, true);
  return check.verdict == kit::Dotted::Valid ? kit::FormatIpv4(check.address) : std::u16string();
}

}  // namespace nx::focas_tcp
