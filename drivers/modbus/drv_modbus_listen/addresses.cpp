/*
 * Turns the address text of a client tag into a place in the slave's image, and a checked address
 * back into text. CheckAddress runs the stages in a fixed order, because each needs what the one
 * before it filled in: the parsed text, then the image address, then the data type, then the
 * range. The first stage that fails decides the code. The functions that work on a finished
 * address, such as PlaceOf, Covered and NormalForm, check nothing again and count on an address
 * that has passed.
 */
#include "drivers/modbus/drv_modbus_listen/addresses.h"

#include <optional>

#include "drivers/kit/text/text_cursor.h"
#include "drivers/modbus/common/address_text.h"
#include "drivers/vallib_3/driver_hooks.h"

namespace nx::modbus_listen {
namespace {

constexpr std::uint32_t kHighestAddress = 65536;  // as entered, decimal or hexadecimal
constexpr std::uint32_t kLastCoilAddress = 65535;
constexpr std::uint32_t kMaxStringLength = 240;
constexpr int kLastBit = 31;
constexpr int kBitsPerRegister = 16;

// The text without blanks, in upper case, as the address grammar reads it.
std::u16string Normalised(std::u16string_view text) {
  return nx::kit::UpperAscii(nx::kit::WithoutBlanks(text, nx::kit::Blanks::SpaceAndTab));
}

// Any digit but 0, 1 and 3 becomes holding registers, so this relies on the grammar to let only
// area digits through.
Area AreaOfDigit(std::uint8_t digit) {
  switch (digit) {
    case 0:
      return Area::OutputCoils;
    case 1:
      return Area::InputCoils;
    case 3:
      return Area::InputRegisters;
    default:
      return Area::HoldingRegisters;
  }
}

// The inverse of AreaOfDigit; a new area needs a case in both, or its normal form would read back
// as another area.
unsigned AreaDigit(Area area) {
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

// The grammar's reading of the text as this driver takes it (no "W", no coil groups, no
// array of zero elements); the failure code otherwise.
int Parse(std::u16string_view text, SlaveTagAddress& a) {
  using nx::modbus_address::Suffix;
  nx::modbus_address::TextProblem problem = nx::modbus_address::TextProblem::Syntax;
  const std::optional<nx::modbus_address::AddressText> parsed =
      nx::modbus_address::ParseAddressText(Normalised(text), problem);
  if (!parsed) return problem == nx::modbus_address::TextProblem::OutOfRange ? kAddressOutOfRange : kAddressSyntaxError;
  if (parsed->writeOnly || parsed->suffix == Suffix::CoilGroup) return kAddressSyntaxError;
  a.area = AreaOfDigit(parsed->area);
  a.hex = parsed->hex;
  a.displayed = parsed->address;
  if (parsed->suffix == Suffix::Bit) a.bit = static_cast<std::int32_t>(parsed->bit);
  if (parsed->suffix == Suffix::String) {
    a.stringOrder = static_cast<char>(parsed->stringOrder);
    a.stringLength = parsed->stringLength;
  }
  if (parsed->suffix == Suffix::Array) {
    if (parsed->rows == 0 || parsed->columns == 0) return kAddressSyntaxError;
    // One row is stored as 0, so [1][5] and [5] give the same address, with 5 elements either way.
    a.rows = parsed->rows == 1 ? 0 : parsed->rows;
    a.columns = parsed->columns;
  }
  return kAddressValid;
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
  if (IsCoilArea(a.area)) {
    if (a.bit >= 0) return kAddressSyntaxError;
    // The end is exclusive and added up in 64 bits so that the addition cannot wrap: 8 coils from
    // address 10 end at 18, and the last one is 17. A single coil needs no test, as CheckAddress
    // has already compared its address with the limit.
    const std::uint64_t end = std::uint64_t{a.address} + a.Elements();
    if (a.IsArray() && (end > n || end - 1 > kLastCoilAddress)) return kAddressBadArraySize;
    return kAddressValid;
  }
  WideRange range;
  // Must be set before RegistersPerValue is called below, which counts a 32-bit value as one
  // address. The range is filled in only when this comes out true.
  a.wide = rules.danielsEnron && a.area == Area::HoldingRegisters && InWideRange(a.address, range);
  if (a.stringOrder != 0 && (a.stringLength < 2 || a.stringLength > kMaxStringLength || a.stringLength % 2 != 0)) {
    return kAddressOutOfRange;
  }
  // Three Floats take 2 * 3 = 6 registers, but only 3 addresses in a 32-bit range; a string of 10
  // characters takes 5.
  std::uint32_t registers = a.stringOrder != 0 ? a.stringLength / 2 : RegistersPerValue(a) * a.Elements();
  if (a.bit > kLastBit) return kAddressOutOfRange;
  // Bit 20 at address 100 is bit 4 of register 101, so both registers must exist and the end is
  // 102.
  const bool nextRegisterBit = a.bit >= kBitsPerRegister && !a.wide;
  if (nextRegisterBit) registers = 2;
  const std::uint64_t end = std::uint64_t{a.address} + registers;  // exclusive
  if (end > n) return a.IsArray() ? kAddressBadArraySize : kAddressOutOfRange;
  if (!rules.danielsEnron || a.area != Area::HoldingRegisters) return kAddressValid;
  if (a.wide) return end > WideRangeEnd(range) ? kAddressBadArraySize : kAddressValid;
  // 16-bit registers must not reach into a 32-bit range behind them.
  WideRange reached;
  // The start is known to lie outside the 32-bit ranges, so the last register is tested: a Float
  // that starts on the register just before such a range has its second half inside and is
  // refused.
  if (InWideRange(static_cast<std::uint32_t>(end - 1), reached)) {
    return many ? kAddressBadArraySize : kAddressOutOfRange;
  }
  return kAddressValid;
}

}  // namespace

// Sizes are in bytes, so a Double of 8 takes 4 registers, and a type of one byte still takes a
// whole one. Strings are not sized here; the callers use stringLength.
std::uint32_t RegistersPerValue(const SlaveTagAddress& a) {
  if (IsCoilArea(a.area) || a.wide) return 1;
  const int size = GetDataTypeSize(a.dataType);
  return size <= 2 ? 1 : static_cast<std::uint32_t>(size / 2);
}

// The address in the result is filled in only once the type is settled, and a failed range check
// leaves it filled too, so the code alone tells whether it is usable.
AddressCheck CheckAddress(std::u16string_view text, int dataType, const AddressRules& rules) {
  AddressCheck result;
  SlaveTagAddress a;
  result.code = Parse(text, a);
  if (result.code != kAddressValid) return result;
  // Zero-based devices take 1 to 65536 as entered and store 0 to 65535; the others take 0 to 65535
  // and store it as it is.
  const std::uint32_t highest = rules.zeroBased ? kHighestAddress : kHighestAddress - 1;
  const std::uint32_t lowest = rules.zeroBased ? 1 : 0;
  // Has to come before the subtraction, where an unsigned 0 less 1 would wrap to a huge address.
  if (a.displayed < lowest || a.displayed > highest) {
    result.code = kAddressOutOfRange;
    return result;
  }
  a.address = a.displayed - lowest;
  if (a.address >= rules.allowedAddresses) {
    result.code = kAddressOutOfRange;
    return result;
  }
  // Asked before TypeFor, which would refuse the same request with the less exact data type code.
  if (!IsCoilArea(a.area) && a.IsArray() && dataType == DATATYPE_BOOLEAN) {
    result.code = kAddressNoArrays;
    return result;
  }
  const std::optional<DATATYPE> type = TypeFor(a, dataType, rules);
  if (!type) {
    result.code = kAddressBadDataType;
    return result;
  }
  a.dataType = *type;
  result.code = CheckRange(a, rules);
  // Copied after the range check, because that check sets the wide flag in the address.
  result.address = a;
  return result;
}

// For bit tags only: a bit of -1 would make the shift undefined. Bit 20 at address 100 gives
// address 101 with mask 0x10, while in a 32-bit value it stays at address 100 with mask 0x100000.
BitPlace PlaceOf(const SlaveTagAddress& a) {
  if (a.wide || a.bit < kBitsPerRegister) return {a.address, 1u << a.bit};
  return {a.address + 1, 1u << (a.bit - kBitsPerRegister)};
}

CoveredAddresses Covered(const SlaveTagAddress& a) {
  if (IsCoilArea(a.area)) return {a.address, a.Elements()};
  if (a.stringOrder != 0) return {a.address, a.stringLength / 2};
  // Just the register that holds the bit: bit 20 at address 100 covers 101 alone, although the
  // range check asked for both.
  if (a.bit >= 0) return {PlaceOf(a).address, 1};
  return {a.address, RegistersPerValue(a) * a.Elements()};
}

std::u16string NormalForm(const SlaveTagAddress& a) {
  using nx::modbus_address::Suffix;
  // Uses the address as entered, not the one in the image, so the text reads back to the same
  // place under the same settings.
  nx::modbus_address::AddressForm form{.hex = a.hex, .areaDigit = AreaDigit(a.area), .shownAddress = a.displayed};
  if (a.IsArray()) {
    form.suffix = Suffix::Array;
    form.rows = a.rows == 0 ? 1 : a.rows;
    form.columns = a.columns;
  } else if (a.stringOrder != 0) {
    form.suffix = Suffix::String;
    form.stringLength = a.stringLength;
    form.stringOrder = static_cast<char16_t>(a.stringOrder);
  } else if (a.bit >= 0) {
    form.suffix = Suffix::Bit;
    form.shownBit = static_cast<std::uint32_t>(a.bit);
  }
  const CString text = nx::modbus_address::FormatAddressText(form);
  return std::u16string(text, static_cast<std::size_t>(text.GetLength()));
}

}  // namespace nx::modbus_listen
