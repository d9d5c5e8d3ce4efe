#include "drivers/modbus/drv_modbus_listen/addresses.h"

#include <optional>

#include "drivers/vallib_3/driver_hooks.h"
#include "platform/text/format.h"

namespace modbus_listen {
namespace {

constexpr std::uint32_t kHighestAddress = 65536;  // as entered, decimal or hexadecimal
constexpr std::uint32_t kLastCoilAddress = 65535;
constexpr std::uint32_t kMaxStringLength = 240;
constexpr int kLastBit = 31;
constexpr int kBitsPerRegister = 16;

std::u16string WithoutBlanks(std::u16string_view text) {
  std::u16string stripped;
  for (char16_t c : text) {
    if (c != u' ' && c != u'\t') stripped += c;
  }
  return stripped;
}

int DigitValue(char16_t c, bool hex) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (!hex) return -1;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

char16_t Upper(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c; }

// Reads the text one piece at a time.
class Cursor {
 public:
  explicit Cursor(std::u16string_view text) : text_(text) {}
  bool AtEnd() const { return pos_ >= text_.size(); }
  char16_t Peek() const { return AtEnd() ? 0 : text_[pos_]; }
  bool Take(char16_t c) {
    if (AtEnd() || Upper(text_[pos_]) != c) return false;
    ++pos_;
    return true;
  }
  // A number of at least one digit, saturated far above any valid value.
  std::optional<std::uint32_t> Number(bool hex) {
    std::uint64_t value = 0;
    std::size_t digits = 0;
    for (int d; !AtEnd() && (d = DigitValue(text_[pos_], hex)) >= 0; ++pos_, ++digits) {
      value = std::min<std::uint64_t>(value * (hex ? 16 : 10) + static_cast<std::uint64_t>(d), 0xFFFFFFFFu);
    }
    if (digits == 0) return std::nullopt;
    return static_cast<std::uint32_t>(value);
  }

 private:
  std::u16string_view text_;
  std::size_t pos_ = 0;
};

std::optional<Area> AreaOfDigit(char16_t digit) {
  switch (digit) {
    case u'0':
      return Area::OutputCoils;
    case u'1':
      return Area::InputCoils;
    case u'3':
      return Area::InputRegisters;
    case u'4':
      return Area::HoldingRegisters;
    default:
      return std::nullopt;
  }
}

int AreaDigit(Area area) {
  switch (area) {
    case Area::OutputCoils:
      return 0;
    case Area::InputCoils:
      return 1;
    case Area::InputRegisters:
      return 3;
    case Area::HoldingRegisters:
      break;
  }
  return 4;
}

// The syntax alone; code 1 when it does not hold.
std::optional<SlaveTagAddress> Parse(std::u16string_view text) {
  Cursor at(text);
  SlaveTagAddress a;
  a.hex = at.Take(u'H');
  const std::optional<Area> area = AreaOfDigit(at.Peek());
  if (!area) return std::nullopt;
  at.Take(at.Peek());
  a.area = *area;
  if (!a.hex) a.hex = at.Take(u'H');
  const std::optional<std::uint32_t> address = at.Number(a.hex);
  if (!address) return std::nullopt;
  a.displayed = *address;
  if (at.Take(u'.')) {
    const std::optional<std::uint32_t> number = at.Number(a.hex);
    if (!number) return std::nullopt;
    const char16_t order = Upper(at.Peek());
    if (at.Take(u'H') || at.Take(u'L')) {
      a.stringOrder = static_cast<char>(order);
      a.stringLength = *number;
    } else {
      a.bit = static_cast<std::int32_t>(std::min<std::uint32_t>(*number, 0x7FFFFFFF));
    }
  }
  if (at.Take(u'[')) {
    const std::optional<std::uint32_t> first = at.Number(false);
    if (!first || !at.Take(u']')) return std::nullopt;
    a.columns = *first;
    if (at.Take(u'[')) {
      const std::optional<std::uint32_t> second = at.Number(false);
      if (!second || !at.Take(u']')) return std::nullopt;
      a.rows = *first;
      a.columns = *second;
    }
    if (*first == 0 || a.columns == 0) return std::nullopt;
  }
  if (!at.AtEnd()) return std::nullopt;
  return a;
}

bool IsCoilArea(Area area) { return area == Area::OutputCoils || area == Area::InputCoils; }

// The data type the address takes, or code 2.
std::optional<DATATYPE> TypeFor(const SlaveTagAddress& a, int asked, const AddressRules& rules) {
  const auto type = static_cast<DATATYPE>(asked);
  if (type == DATATYPE_CHAR || type == DATATYPE_BYTE || type == DATATYPE_DATE) return std::nullopt;
  if (IsCoilArea(a.area)) {
    if (type != DATATYPE_DEFAULT && type != DATATYPE_BOOLEAN) return std::nullopt;
    return DATATYPE_BOOLEAN;
  }
  if (a.stringOrder != 0) {
    if (a.area != Area::HoldingRegisters || (type != DATATYPE_DEFAULT && type != DATATYPE_STRING)) return std::nullopt;
    return DATATYPE_STRING;
  }
  if (type == DATATYPE_STRING) return std::nullopt;
  if (a.bit >= 0) {
    if (type != DATATYPE_DEFAULT && type != DATATYPE_BOOLEAN) return std::nullopt;
    return DATATYPE_BOOLEAN;
  }
  if (type == DATATYPE_BOOLEAN) return std::nullopt;
  WideRange range;
  if (rules.danielsEnron && a.area == Area::HoldingRegisters && InWideRange(a.address, range)) {
    const DATATYPE only = range == WideRange::Long ? DATATYPE_LONG : DATATYPE_FLOAT;
    if (type != DATATYPE_DEFAULT && type != only) return std::nullopt;
    return only;
  }
  return type == DATATYPE_DEFAULT ? DATATYPE_WORD : type;
}

// The range checks once the type is known; kAddressValid or the failure code.
int CheckRange(SlaveTagAddress& a, const AddressRules& rules) {
  const std::uint32_t n = rules.allowedAddresses;
  const bool many = a.IsArray() || a.stringOrder != 0;
  if (a.IsArray() && a.bit >= 0) return kAddressNoArrays;
  if (IsCoilArea(a.area)) {
    if (a.bit >= 0) return kAddressSyntaxError;
    const std::uint64_t end = std::uint64_t{a.address} + a.Elements();
    if (a.IsArray() && (end > n || end - 1 > kLastCoilAddress)) return kAddressBadArraySize;
    return kAddressValid;
  }
  WideRange range;
  a.wide = rules.danielsEnron && a.area == Area::HoldingRegisters && InWideRange(a.address, range);
  if (a.stringOrder != 0 && (a.stringLength < 2 || a.stringLength > kMaxStringLength || a.stringLength % 2 != 0)) {
    return kAddressOutOfRange;
  }
  std::uint32_t registers = a.stringOrder != 0 ? a.stringLength / 2 : RegistersPerValue(a) * a.Elements();
  if (a.bit > kLastBit) return kAddressOutOfRange;
  const bool nextRegisterBit = a.bit >= kBitsPerRegister && !a.wide;
  if (nextRegisterBit) registers = 2;
  const std::uint64_t end = std::uint64_t{a.address} + registers;  // exclusive
  if (end > n) return a.IsArray() ? kAddressBadArraySize : kAddressOutOfRange;
  if (!rules.danielsEnron || a.area != Area::HoldingRegisters) return kAddressValid;
  if (a.wide) return end > WideRangeEnd(range) ? kAddressBadArraySize : kAddressValid;
  // 16-bit registers must not reach into a 32-bit range behind them.
  WideRange reached;
  if (InWideRange(static_cast<std::uint32_t>(end - 1), reached)) {
    return many ? kAddressBadArraySize : kAddressOutOfRange;
  }
  return kAddressValid;
}

}  // namespace

std::uint32_t RegistersPerValue(const SlaveTagAddress& a) {
  if (IsCoilArea(a.area) || a.wide) return 1;
  const int size = GetDataTypeSize(a.dataType);
  return size <= 2 ? 1 : static_cast<std::uint32_t>(size / 2);
}

AddressCheck CheckAddress(std::u16string_view text, int dataType, const AddressRules& rules) {
  AddressCheck result;
  const std::u16string stripped = WithoutBlanks(text);
  const std::optional<SlaveTagAddress> parsed = Parse(stripped);
  if (!parsed) {
    result.code = kAddressSyntaxError;
    return result;
  }
  SlaveTagAddress a = *parsed;
  const std::uint32_t highest = rules.zeroBased ? kHighestAddress : kHighestAddress - 1;
  const std::uint32_t lowest = rules.zeroBased ? 1 : 0;
  if (a.displayed < lowest || a.displayed > highest) {
    result.code = kAddressOutOfRange;
    return result;
  }
  a.address = a.displayed - lowest;
  if (a.address >= rules.allowedAddresses) {
    result.code = kAddressOutOfRange;
    return result;
  }
  const std::optional<DATATYPE> type = TypeFor(a, dataType, rules);
  if (!type) {
    result.code = kAddressBadDataType;
    return result;
  }
  a.dataType = *type;
  result.code = CheckRange(a, rules);
  result.address = a;
  return result;
}

std::u16string NormalForm(const SlaveTagAddress& a) {
  const int digit = AreaDigit(a.area);
  CString text;
  text.Format(a.hex ? u"H%u%05X" : u"%u%05u", digit, a.displayed);
  if (a.IsArray()) {
    CString dims;
    if (a.rows != 0) {
      dims.Format(u" [%u][%u]", a.rows, a.columns);
    } else {
      dims.Format(u" [%u]", a.columns);
    }
    text += dims;
  } else if (a.stringOrder != 0) {
    CString suffix;
    suffix.Format(a.hex ? u".%X%c" : u".%u%c", a.stringLength, static_cast<WCHAR>(a.stringOrder));
    text += suffix;
  } else if (a.bit >= 0) {
    CString suffix;
    suffix.Format(a.hex ? u".%X" : u".%u", a.bit);
    text += suffix;
  }
  return std::u16string(text, static_cast<std::size_t>(text.GetLength()));
}

}  // namespace modbus_listen
