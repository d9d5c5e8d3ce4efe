#include "drivers/plc_protocols/common/virel/addresses.h"

#include <algorithm>

#include "drivers/protocols/common/text_cursor.h"
#include "drivers/protocols/modbus/pdu.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "platform/mfc/cstring.h"

namespace nx::virel {
namespace {

using protocols::NumberRules;
using protocols::TextCursor;
using protocols::UpperAscii;

constexpr std::uint64_t kNumberCap = 0xFFFFFFu;  // far above any element, bit or dimension
constexpr int kMaxStringLength = 32;
constexpr std::uint32_t kLastModbusAddress = 65535;

bool IsLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
bool IsDecimal(char16_t c) { return c >= u'0' && c <= u'9'; }
bool Octal(char16_t letter) { return letter == u'X' || letter == u'Y'; }

char16_t KindOfLetter(char16_t letter) {
  switch (letter) {
    case u'M':
    case u'S':
    case u'Y':
      return kCoil;
    case u'X':
      return kDiscreteInput;
    default:
      return kRegister;
  }
}

// 16-bit words a value of `type` takes (Default: 1).
std::uint32_t WordsOf(int type) {
  const int scalar = ScalarType(type);
  if (scalar == DATATYPE_DEFAULT) return 1;
  return std::max<std::uint32_t>(1, static_cast<std::uint32_t>(GetDataTypeSize(static_cast<DATATYPE>(scalar))) / 2);
}

// A dimension "[n]"; false (code 1) for an empty or open bracket.
bool ReadDimension(TextCursor& cursor, int& value) {
  const auto number = cursor.Number({.cap = kNumberCap});
  if (!number || !cursor.Take(u']')) return false;
  value = static_cast<int>(*number);
  return true;
}

int ParseGrammar(std::u16string_view text, VirelAddress& address) {
  const std::u16string clean = protocols::WithoutBlanks(text);
  TextCursor cursor(clean);
  if (cursor.TakeNoCase(u'W')) address.writeOnly = true;
  if (!IsLetter(cursor.Peek())) return cursor.AtEnd() ? kAddressOutOfRange : kAddressSyntaxError;
  address.letter = UpperAscii(cursor.Peek());
  cursor.Advance();
  if (IsLetter(cursor.Peek())) {
    address.kind = UpperAscii(cursor.Peek());
    address.explicitKind = true;
    cursor.Advance();
  } else {
    address.kind = KindOfLetter(address.letter);
  }
  if (cursor.AtEnd()) return kAddressOutOfRange;  // a letter alone names no element
  if (!IsDecimal(cursor.Peek())) return kAddressSyntaxError;
  const auto element = cursor.Number({.base = Octal(address.letter) ? 8u : 10u, .cap = kNumberCap});
  if (!element || IsDecimal(cursor.Peek())) return kAddressSyntaxError;  // 8 or 9 in an octal number
  address.element = static_cast<std::uint32_t>(*element);

  if (cursor.Take(u'.')) {
    const auto number = cursor.Number({.cap = kNumberCap});
    if (!number || address.explicitKind || address.kind != kRegister) return kAddressSyntaxError;
    const char16_t mode = UpperAscii(cursor.Peek());
    if (address.letter == u'D' && (mode == u'H' || mode == u'L')) {
      cursor.Advance();
      address.stringLength = static_cast<int>(*number);
      address.stringMode = mode == u'H' ? StringMode::HighFirst : StringMode::LowFirst;
    } else {
      address.bit = static_cast<int>(*number);
    }
  }
  if (cursor.Take(u'[')) {
    int first = 0;
    if (!ReadDimension(cursor, first)) return kAddressSyntaxError;
    address.rows = 1;
    address.columns = first;
    if (cursor.Take(u'[')) {
      if (!ReadDimension(cursor, address.columns)) return kAddressSyntaxError;
      address.rows = first;
    }
    return 0;  // whatever follows the brackets is not read
  }
  return cursor.AtEnd() ? 0 : kAddressSyntaxError;
}

}  // namespace

int ParseVirelAddress(std::u16string_view text, Model model, int dataType, VirelAddress& address) {
  address = VirelAddress{};
  if (const int code = ParseGrammar(text, address); code != 0) return code;
  if (address.stringLength >= 0) {
    if (address.stringLength > kMaxStringLength) return kAddressOutOfRange;
    if (address.stringLength < 2 || address.stringLength % 2 != 0) return kAddressSyntaxError;
  }
  if (address.bit >= 0) {
    const int lastBit = address.letter == u'C' && address.element >= 200 ? 31 : 15;
    if (address.bit > lastBit) return kAddressOutOfRange;
  }
  if (address.IsArray()) {
    if (address.bit >= 0 || address.stringLength >= 0) return kAddressSyntaxError;
    const std::uint64_t count = static_cast<std::uint64_t>(address.rows) * static_cast<std::uint64_t>(address.columns);
    if (count == 0) return kAddressSyntaxError;
    if (count * WordsOf(dataType) + address.element - 1 > kLastModbusAddress) return kAddressOutOfRange;
    address.elementCount = static_cast<std::uint32_t>(count);
  }
  if (ScalarType(dataType) == DATATYPE_STRING && address.stringLength < 0) return kAddressBadDataType;
  if (!HasRows(model, address.letter, address.kind)) return kAddressSyntaxError;
  return 0;
}

namespace {

std::u16string CanonicalText(const VirelAddress& address) {
  CString text;
  const bool registerLetter = address.letter == u'C' || address.letter == u'D' || address.letter == u'T';
  if (registerLetter && address.explicitKind) {
    text.Format(u"%c%c%d", address.letter, static_cast<char16_t>(address.kind - u'A' + u'a'), address.element);
  } else if (Octal(address.letter)) {
    text.Format(u"%c%o", address.letter, address.element);
  } else {
    text.Format(u"%c%d", address.letter, address.element);
  }
  CString suffix;
  if (address.stringLength >= 0) {
    suffix.Format(u".%d%c", address.stringLength, address.stringMode == StringMode::HighFirst ? u'H' : u'L');
  } else if (address.bit >= 0) {
    suffix.Format(u".%d", address.bit);
  } else if (address.IsArray() && address.rows == 1) {
    suffix.Format(u" [%u]", static_cast<unsigned>(address.columns));
  } else if (address.IsArray()) {
    suffix.Format(u" [%u][%u]", static_cast<unsigned>(address.rows), static_cast<unsigned>(address.columns));
  }
  std::u16string canonical(static_cast<const WCHAR*>(text), text.GetLength());
  canonical.append(static_cast<const WCHAR*>(suffix), suffix.GetLength());
  return address.writeOnly ? u"W" + canonical : canonical;
}

// The access a tag gets on `row`: the row's when not given; code 3 for read/write on a row
// that is not writable.
int SettleAccess(bool writable, int& access) {
  if (access == kAccessDriverChooses) access = writable ? kAccessReadWrite : kAccessReadOnly;
  return access == kAccessReadWrite && !writable ? kAddressReadOnly : 0;
}

int CheckBits(AddressCheck& check, const AddressRange& row, const MergedRange& merged, const BlockSizes& sizes) {
  VirelAddress& address = check.address;
  const bool inputs = row.kind == kDiscreteInput;
  int type = ScalarType(check.dataType);
  if (type == DATATYPE_DEFAULT) type = DATATYPE_BOOLEAN;
  if (type != DATATYPE_BOOLEAN) return kAddressBadDataType;
  if (const int code = SettleAccess(row.writable, check.access); code != 0) return code;
  address.readFunction = inputs ? modbus::fc::kReadDiscreteInputs : modbus::fc::kReadCoils;
  address.writeFunction = modbus::fc::kWriteSingleCoil;
  address.blockSize = inputs ? sizes.input : sizes.output;
  check.dataType = DATATYPE_BOOLEAN;
  if (address.IsArray()) {
    if (address.elementCount > address.blockSize || address.element + address.elementCount - 1 > merged.last) {
      return kAddressBadArraySize;
    }
    check.dataType = DATATYPE_BOOLEAN_ARRAY;
    address.writeFunction = modbus::fc::kWriteMultipleCoils;
  }
  return 0;
}

int CheckRegisterBit(AddressCheck& check, const AddressRange& row) {
  const int type = check.dataType == DATATYPE_DEFAULT ? DATATYPE_BOOLEAN : check.dataType;
  if (type != DATATYPE_BOOLEAN) return kAddressBadDataType;
  check.dataType = DATATYPE_BOOLEAN;
  if (const int code = SettleAccess(row.writable, check.access); code != 0) return code;
  // A bit of a 32-bit counter cannot be written through one 16-bit register.
  if (row.Counter() && check.access == kAccessReadWrite) return kAddressReadOnly;
  check.address.writeFunction = modbus::fc::kWriteSingleRegister;
  return 0;
}

int CheckString(AddressCheck& check, const MergedRange& merged) {
  const VirelAddress& address = check.address;
  if (address.letter != u'D') return kAddressOutOfRange;
  const int type = check.dataType == DATATYPE_DEFAULT ? DATATYPE_STRING : check.dataType;
  if (type != DATATYPE_STRING) return kAddressBadDataType;
  check.dataType = DATATYPE_STRING;
  if (address.element + static_cast<std::uint32_t>(address.stringLength) / 2 - 1 > merged.last) {
    return kAddressOutOfRange;
  }
  check.address.writeFunction = modbus::fc::kWriteMultipleRegisters;
  return 0;
}

// Registers an array element of `type` takes; 0 for a type with no register array.
std::uint32_t ArrayRegisters(int type) {
  switch (type) {
    case DATATYPE_SHORT:
    case DATATYPE_WORD:
    case DATATYPE_BCD:
      return 1;
    case DATATYPE_LONG:
    case DATATYPE_DWORD:
    case DATATYPE_FLOAT:
    case DATATYPE_LBCD:
      return 2;
    case DATATYPE_DOUBLE:
      return 4;
    default:
      return 0;
  }
}

int CheckRegisterArray(AddressCheck& check, int type, const AddressRange& row, const MergedRange& merged,
                       const BlockSizes& sizes) {
  VirelAddress& address = check.address;
  const std::uint32_t perElement = ArrayRegisters(type);
  if (perElement == 0) return kAddressBadDataType;
  std::uint32_t units = address.elementCount * perElement;  // 16-bit registers
  std::uint32_t bytes = units * 2;
  if (row.Counter()) {
    units /= 2;  // 32-bit registers
    bytes = units * 4;
  }
  if (bytes > 2 * sizes.holding || address.element + units - 1 > merged.last) return kAddressBadArraySize;
  check.dataType = type + kArrayDataTypeOffset;
  address.writeFunction = modbus::fc::kWriteMultipleRegisters;
  return 0;
}

int CheckRegisters(AddressCheck& check, const AddressRange& row, const MergedRange& merged, const BlockSizes& sizes) {
  VirelAddress& address = check.address;
  address.readFunction = modbus::fc::kReadHoldingRegisters;
  address.blockSize = sizes.holding;
  address.counter = row.Counter();
  if (address.bit >= 0) return CheckRegisterBit(check, row);
  if (const int code = SettleAccess(row.writable, check.access); code != 0) return code;
  if (address.stringLength >= 0) return CheckString(check, merged);
  int type = ScalarType(check.dataType);
  if (type == DATATYPE_DEFAULT) type = row.defaultType;
  if (type == DATATYPE_BOOLEAN || type == DATATYPE_BYTE) return kAddressBadDataType;
  if (row.Counter() && (type == DATATYPE_SHORT || type == DATATYPE_WORD || type == DATATYPE_BCD)) {
    return kAddressBadDataType;
  }
  if (address.IsArray()) return CheckRegisterArray(check, type, row, merged, sizes);
  const std::size_t bytes = GetDataTypeSize(static_cast<DATATYPE>(type));
  if (bytes != 2 && bytes != 4 && bytes != 8) return kAddressBadDataType;
  std::uint32_t spare = 0;  // elements the value takes after its first
  if (bytes == 4 && !row.Counter()) spare = 1;
  if (bytes == 8) spare = row.Counter() ? 1 : 3;
  if (address.element + spare > merged.last) return kAddressOutOfRange;
  check.dataType = type;
  address.writeFunction = bytes == 2 ? modbus::fc::kWriteSingleRegister : modbus::fc::kWriteMultipleRegisters;
  return 0;
}

}  // namespace

AddressCheck CheckVirelAddress(std::u16string_view text, Model model, const BlockSizes& sizes, int dataType,
                               int access) {
  AddressCheck check;
  check.dataType = dataType;
  check.access = access;
  const int scalar = ScalarType(dataType);
  if (scalar == DATATYPE_CHAR || scalar == DATATYPE_BYTE || scalar == DATATYPE_DATE) {
    check.code = kAddressBadDataType;
    return check;
  }
  VirelAddress& address = check.address;
  check.code = ParseVirelAddress(text, model, dataType, address);
  if (check.code != 0) return check;
  const AddressRange* row = FindRow(model, address.letter, address.kind, address.element);
  if (row == nullptr) {
    check.code = kAddressOutOfRange;
    return check;
  }
  const MergedRange merged = MergedRangeOf(model, *row);
  address.row = row->row;
  address.modbus = static_cast<std::uint16_t>(row->modbusFirst + (address.element - row->first));
  address.area = row->kind == kCoil ? 0 : row->kind == kDiscreteInput ? 1 : 2;
  check.code =
      row->kind == kRegister ? CheckRegisters(check, *row, merged, sizes) : CheckBits(check, *row, merged, sizes);
  if (check.code == 0) check.canonical = CanonicalText(address);
  return check;
}

}  // namespace nx::virel
