#include "drivers/twincat_optilogic/optidrv/addresses.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "common/values/datatype.h"
#include "drivers/kit/text/text_cursor.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "platform/text/utf.h"

namespace nx::optilogic {
namespace {

constexpr std::size_t kMaxText = 63;
constexpr std::size_t kMaxLetters = 16;
constexpr int kHighestSlot = 7;
// Above any array a row takes: a larger size is out of range.
constexpr std::int64_t kMaxArrayBytes = 1 << 20;
constexpr kit::NumberRules kNumber{.cap = 100000, .maxDigits = 6};

bool IsLetter(char16_t c) { return c >= u'A' && c <= u'Z'; }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

std::optional<std::u16string> Letters(kit::TextCursor& cursor) {
  std::u16string letters;
  while (IsLetter(cursor.Peek())) {
    letters += cursor.Peek();
    cursor.Advance();
  }
  if (letters.empty() || letters.size() > kMaxLetters) return std::nullopt;
  return letters;
}

std::optional<int> Digits(kit::TextCursor& cursor) {
  if (!IsDigit(cursor.Peek())) return std::nullopt;
  const auto number = cursor.Number(kNumber);
  if (!number) return std::nullopt;
  return static_cast<int>(*number);
}

bool Dimension(kit::TextCursor& cursor, int& value) {
  if (!cursor.Take(u'[')) return false;
  const auto number = Digits(cursor);
  if (!number || !cursor.Take(u']')) return false;
  value = *number;
  return true;
}

// The grammar alone; false: a syntax error.
bool Parse(std::u16string_view typed, OptiAddress& address) {
  const std::u16string text = kit::UpperAscii(kit::WithoutBlanks(typed));
  if (text.empty() || text.size() > kMaxText || kit::HasControlCharacter(text)) return false;
  kit::TextCursor cursor(text);
  if (!IsLetter(cursor.Peek())) return false;
  address.classLetter = cursor.Peek();
  cursor.Advance();
  if (IsDigit(cursor.Peek())) {
    const auto slot = Digits(cursor);
    if (!slot) return false;
    address.slot = *slot;
  }
  if (!cursor.Take(u':')) return false;
  auto item = Letters(cursor);
  if (!item) return false;
  address.item = *item;
  if (IsDigit(cursor.Peek())) {
    const auto index = Digits(cursor);
    if (!index) return false;
    address.pointOrIndex = address.index = *index;
  }
  if (cursor.Peek() == u'.' && cursor.Rest().size() > 1 && IsLetter(cursor.Rest()[1])) {
    cursor.Advance();
    auto sub = Letters(cursor);
    if (!sub) return false;
    address.subItem = *sub;
  }
  if (cursor.Take(u'.')) {
    const auto decimals = Digits(cursor);
    if (!decimals) return false;
    address.decimals = *decimals;
  } else if (cursor.Peek() == u'[') {
    int first = 0;
    if (!Dimension(cursor, first)) return false;
    int second = 0;
    if (cursor.Peek() == u'[') {
      if (!Dimension(cursor, second)) return false;
      address.arrayRows = first;
      address.arrayColumns = second;
    } else {
      address.arrayRows = 1;
      address.arrayColumns = first;
    }
  }
  return cursor.AtEnd();
}

bool IndexFits(const AddressRow& row, int index) {
  return index < 0 || !row.HasIndex() || (index >= row.low && index <= row.high);
}

int FindRow(OptiAddress& address) {
  bool byName = false;
  const auto all = AddressRows();
  for (std::size_t i = 0; i < all.size(); ++i) {
    const AddressRow& row = all[i];
    if (row.classLetter != address.classLetter || row.item != address.item || row.subItem != address.subItem) {
      continue;
    }
    byName = true;
    if (IndexFits(row, address.index)) {
      address.row = static_cast<int>(i);
      return kAddressValid;
    }
  }
  return byName ? kAddressOutOfRange : kAddressNotSupportedByModel;
}

bool IsOneOf(int type, std::initializer_list<int> types) {
  for (const int t : types) {
    if (t == type) return true;
  }
  return false;
}

// Step 9 of the check: the type against the row's default type; packed points split.
int CheckType(const AddressRow& row, int type, OptiAddress& address) {
  const bool dims = address.HasDimensions();
  switch (row.type) {
    case DATATYPE_STRING:
      return type == DATATYPE_STRING ? kAddressValid : kAddressBadDataType;
    case DATATYPE_BOOLEAN: {
      if (dims) return kAddressBadDataType;
      if (type == DATATYPE_BOOLEAN) {
        if (row.packed) {
          address.bitMask = static_cast<std::uint8_t>(1u << (address.index % 8));
          address.index /= 8;
        }
        return kAddressValid;
      }
      int bits = 0;
      if (type == DATATYPE_BYTE) bits = 8;
      if (type == DATATYPE_SHORT || type == DATATYPE_WORD) bits = 16;
      if (type == DATATYPE_LONG || type == DATATYPE_DWORD) bits = 32;
      if (bits == 0) return kAddressOutOfRange;
      if (row.packed) return address.index <= row.high / bits ? kAddressValid : kAddressOutOfRange;
      return address.index % bits == 0 ? kAddressValid : kAddressOutOfRange;
    }
    case DATATYPE_BYTE:
      if (row.array == RowArray::SerialBytes) {
        return IsOneOf(type, {DATATYPE_STRING, DATATYPE_CHAR, DATATYPE_BYTE}) ? kAddressValid : kAddressBadDataType;
      }
      return IsOneOf(type, {DATATYPE_BYTE, DATATYPE_SHORT, DATATYPE_WORD, DATATYPE_LONG, DATATYPE_DWORD})
                 ? kAddressValid
                 : kAddressBadDataType;
    case DATATYPE_WORD:
      return IsOneOf(type, {DATATYPE_SHORT, DATATYPE_WORD, DATATYPE_LONG, DATATYPE_DWORD}) ? kAddressValid
                                                                                           : kAddressBadDataType;
    case DATATYPE_DWORD:
      return IsOneOf(type, {DATATYPE_LONG, DATATYPE_DWORD}) ? kAddressValid : kAddressBadDataType;
    case DATATYPE_FLOAT:
      return IsOneOf(type, {DATATYPE_DWORD, DATATYPE_FLOAT, DATATYPE_DOUBLE}) ? kAddressValid : kAddressBadDataType;
    default:
      return kAddressBadDataType;
  }
}

int Validate(OptiAddress& address, int& dataType, int& access) {
  if (const int found = FindRow(address); found != kAddressValid) return found;
  const AddressRow& row = RowAt(address.row);
  if ((address.index >= 0) != row.HasIndex()) return kAddressNotSupportedByModel;
  if (address.slot > kHighestSlot) return kAddressOutOfRange;
  int type = dataType == DATATYPE_DEFAULT ? row.type : dataType;
  type = ScalarType(type);
  const bool dims = address.HasDimensions();
  if (dims) {
    if (type == DATATYPE_STRING) return kAddressBadDataType;
    const std::int64_t bytes = static_cast<std::int64_t>(GetDataTypeSize(static_cast<DATATYPE>(type))) *
                               address.arrayRows * address.arrayColumns;
    address.arrayBytes = static_cast<int>(std::min<std::int64_t>(bytes, kMaxArrayBytes));
  }
  if (row.array == RowArray::SerialBytes) {
    if (dims) {
      if (type != DATATYPE_CHAR && type != DATATYPE_BYTE) return kAddressBadDataType;
      if (address.arrayBytes <= 0 || address.arrayBytes > kSerialBufferBytes) return kAddressBadArraySize;
    } else if (type != DATATYPE_STRING) {
      return kAddressBadDataType;
    }
  } else if (dims && row.array == RowArray::None) {
    return kAddressNoArrays;
  }
  if (dims) {
    if (row.Kind() == ItemKind::Panel) return kAddressNoArrays;
    if (address.subItem.empty() || address.index < 0) return kAddressNotSupportedByModel;
  }
  if (address.decimals >= 0) {
    if (!row.decimals) return kAddressNotSupportedByModel;
    if (type != DATATYPE_FLOAT && type != DATATYPE_DOUBLE) return kAddressBadDataType;
  }
  if (const int typed = CheckType(row, type, address); typed != kAddressValid) return typed;
  if (dims && (type == DATATYPE_CHAR || type == DATATYPE_BYTE)) type += kArrayDataTypeOffset;
  const int asked = access == kAccessDriverChooses ? (row.writable ? kAccessReadWrite : kAccessReadOnly) : access;
  if (asked == kAccessReadWrite && !row.writable) return kAddressReadOnly;
  address.dataType = dataType = type;
  address.access = access = asked;
  return kAddressValid;
}

}  // namespace

int CheckOptiAddress(std::u16string_view text, int& dataType, int& access, OptiAddress& parsed) {
  parsed = OptiAddress{};
  if (!Parse(text, parsed)) return kAddressSyntaxError;
  return Validate(parsed, dataType, access);
}

std::u16string OptiNormalForm(const OptiAddress& address) {
  std::string text(1, static_cast<char>(address.classLetter));
  if (address.slot >= 0) text += std::to_string(address.slot);
  text += ':';
  text += text::Utf16ToUtf8(address.item);
  char buffer[32];
  if (address.pointOrIndex >= 0) {
    std::snprintf(buffer, sizeof buffer, "%02d", address.pointOrIndex);
    text += buffer;
  }
  if (!address.subItem.empty()) text += '.' + text::Utf16ToUtf8(address.subItem);
  if (address.decimals >= 0) {
    std::snprintf(buffer, sizeof buffer, ".%02d", address.decimals);
    text += buffer;
  }
  if (address.HasDimensions()) {
    std::snprintf(buffer, sizeof buffer, " [%d][%d]", address.arrayRows, address.arrayColumns);
    text += buffer;
  }
  return text::Utf8ToUtf16(text);
}

}  // namespace nx::optilogic
