/*
 * Turns the text of a tag address into an AsciiAddress or an error code, for one device model and
 * its settings. CheckAddress makes a Checker for a single call: Run parses the text and makes the
 * checks that coils and registers share, then hands over to the coil or the register branch, which
 * fills in type, mask and function codes. The checks run in order and the first that fails decides
 * the code. NormalForm goes the other way, from a checked address back to text, and
 * AddressesPerValue gives the register count that the range and block checks depend on.
 */
#include "drivers/modbus/drv_modbus_ascii/addresses.h"

#include <optional>

#include "drivers/modbus/common/address_text.h"
#include "drivers/protocols/modbus/pdu.h"
#include "drivers/protocols/modbus/words.h"
#include "drivers/vallib_3/driver_hooks.h"

namespace nx::modbus_ascii {
namespace {

namespace fc = nx::modbus::fc;
using nx::modbus_address::Suffix;

constexpr std::uint32_t kAddressSpace = 65536;  // addresses 0 to 65535 on the wire
// 65536 - 16, so a group of the largest size still fits behind it. The limit holds for smaller
// groups too: a start of 65521 is refused even for a single coil.
constexpr std::uint32_t kLastGroupStart = 65520;
constexpr std::uint32_t kMaxGroupBits = 16;
// In characters; at two per register the longest string takes 120 registers.
constexpr std::uint32_t kMaxStringLength = 240;
constexpr std::uint32_t kBitsPerRegister = 16;

struct Range {
  std::uint32_t first;
  std::uint32_t last;
  bool Holds(std::uint32_t value) const { return value >= first && value <= last; }
};
constexpr Range kFlowLongRange{5000, 6799};
constexpr Range kFlowFloatRange{7000, 7799};
// Exclusive, unlike the ends of the ranges above: 65534 is a wide register, 65535 is not.
constexpr std::uint32_t kFlowAutomationEnd = 65535;

// Drops blanks and tabs wherever they stand and raises ASCII letters only, so "w4 0001" is parsed
// as "W40001".
std::u16string Normalised(std::u16string_view text) {
  std::u16string result;
  for (char16_t c : text) {
    if (c == u' ' || c == u'\t') continue;
    result += (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c;
  }
  return result;
}

// The types that a wide register of the FlowComputers model accepts.
bool IsWideType(DATATYPE type) {
  return type == DATATYPE_LONG || type == DATATYPE_DWORD || type == DATATYPE_FLOAT || type == DATATYPE_LBCD;
}

// Types that fit one register, and so can be written with function 06.
bool IsSingleRegisterType(DATATYPE type) {
  return type == DATATYPE_WORD || type == DATATYPE_SHORT || type == DATATYPE_BCD;
}

// Serves one check of one text. It keeps a reference to the settings, which have to outlive it,
// and builds the result in m_a as the checks go on.
class Checker {
 public:
  Checker(Model model, const AsciiDeviceSettings& settings, int dataType, int access)
      : m_model(model), m_s(settings), m_asked(static_cast<DATATYPE>(dataType)), m_access(access) {}

  AddressCheck Run(std::u16string_view text) {
    nx::modbus_address::TextProblem problem = nx::modbus_address::TextProblem::Syntax;
    const auto parsed = nx::modbus_address::ParseAddressText(Normalised(text), problem);
    if (!parsed)
      return Fail(problem == nx::modbus_address::TextProblem::OutOfRange ? kAddressOutOfRange : kAddressSyntaxError);
    m_t = *parsed;
    if (m_t.hex) return Fail(kAddressSyntaxError);
    if (m_t.writeOnly && m_t.area != area::kOutputCoils && m_t.area != area::kHoldingRegisters) {
      return Fail(kAddressSyntaxError);
    }
    if (m_t.writeOnly && m_model != Model::ModbusAscii) return Fail(kAddressNotSupportedByModel);
    // Zero columns would read as "no array" in IsArray, and zero rows would give an array of no
    // elements.
    if (m_t.suffix == Suffix::Array && (m_t.rows == 0 || m_t.columns == 0)) return Fail(kAddressSyntaxError);
    if (m_asked == DATATYPE_CHAR || m_asked == DATATYPE_BYTE || m_asked == DATATYPE_DATE) {
      return Fail(kAddressBadDataType);
    }
    m_a.area = m_t.area;
    m_a.shown = m_t.address;
    m_a.writeOnly = m_t.writeOnly;
    const std::uint32_t lowest = m_s.zeroBased ? 1 : 0;
    // The comparison with lowest comes first because the subtraction is unsigned and would wrap
    // for address 0. With zeroBased set, shown 1 goes out as 0 and shown 65536 as 65535; without
    // it the shown number goes out unchanged.
    if (m_t.address < lowest || m_t.address - lowest >= kAddressSpace) return Fail(kAddressOutOfRange);
    m_a.start = m_t.address - lowest;
    if (m_t.suffix == Suffix::Array) {
      m_a.rows = m_t.rows;
      m_a.columns = m_t.columns;
    }
    const int code = area::IsCoil(m_a.area) ? CheckCoils() : CheckRegisters();
    if (code != kAddressValid) return Fail(code);
    return {kAddressValid, m_a};
  }

 private:
  // The address returned with an error is filled only as far as the checks got, so callers may use
  // it only with kAddressValid.
  AddressCheck Fail(int code) const { return {code, m_a}; }

  // Input areas are read only; an explicit read/write request is refused.
  int ChooseAccess(bool readOnlyArea) {
    if (readOnlyArea) {
      if (m_access == kAccessReadWrite) return kAddressReadOnly;
      m_a.access = kAccessReadOnly;
    } else {
      // An access of -1 ends up as read/write here, and as read only in the input areas above.
      m_a.access = m_access == kAccessReadOnly ? kAccessReadOnly : kAccessReadWrite;
    }
    return kAddressValid;
  }

  int CheckCoils() {
    const bool input = m_a.area == area::kInputCoils;
    m_a.readFunction = input ? fc::kReadDiscreteInputs : fc::kReadCoils;
    if (m_t.suffix == Suffix::Bit || m_t.suffix == Suffix::String) return kAddressSyntaxError;
    if (m_t.suffix == Suffix::CoilGroup) return CheckCoilGroup(input);
    if (m_asked != DATATYPE_DEFAULT && m_asked != DATATYPE_BOOLEAN) return kAddressBadDataType;
    m_a.dataType = DATATYPE_BOOLEAN;
    m_a.mask = 1;
    if (m_a.IsArray()) {
      const std::uint32_t block = input ? m_s.inputCoilBlock : m_s.outputCoilBlock;
      // The last element may lie at 65535 but not beyond: from 65530 an array of 6 fits and one of
      // 7 does not.
      if (m_a.start + m_a.Elements() > kAddressSpace) return kAddressOutOfRange;
      // An array is read with a single request, so it may not be larger than the block size set
      // for its area.
      if (m_a.Elements() > block) return kAddressBadArraySize;
    }
    // Function 05 writes one coil only, so arrays take the multiple form whatever the setting
    // says.
    m_a.writeFunction = (m_a.IsArray() || !m_s.function05) ? fc::kWriteMultipleCoils : fc::kWriteSingleCoil;
    return ChooseAccess(input);
  }

  int CheckCoilGroup(bool input) {
    if (m_asked != DATATYPE_DEFAULT && m_asked != DATATYPE_WORD && m_asked != DATATYPE_SHORT)
      return kAddressBadDataType;
    if (m_a.start > kLastGroupStart) return kAddressOutOfRange;
    if (m_t.groupBits < 1 || m_t.groupBits > kMaxGroupBits) return kAddressOutOfRange;
    if (m_model != Model::ModbusAscii) return kAddressNotSupportedByModel;
    m_a.groupBits = m_t.groupBits;
    m_a.dataType = m_asked == DATATYPE_DEFAULT ? DATATYPE_WORD : m_asked;
    // 4 coils give 0x000F and 16 give 0xFFFF; the shift is done in 32 bits, so 16 does not
    // overflow it.
    m_a.mask = static_cast<std::uint16_t>((1u << m_a.groupBits) - 1);
    m_a.writeFunction = fc::kWriteMultipleCoils;
    return ChooseAccess(input);
  }

  // Goes by the number as entered, not the one on the wire, so the zeroBased setting does not move
  // the ranges.
  bool WideRegister() const {
    if (m_model == Model::FlowComputers) return kFlowLongRange.Holds(m_a.shown) || kFlowFloatRange.Holds(m_a.shown);
    if (m_model == Model::FlowAutomation) return m_a.shown < kFlowAutomationEnd;
    return false;
  }

  int CheckRegisters() {
    const bool input = m_a.area == area::kInputRegisters;
    m_a.readFunction = input ? fc::kReadInputRegisters : fc::kReadHoldingRegisters;
    // Set before the suffix branches, as CheckBit refuses wide registers and AddressesPerValue
    // counts them as one address.
    m_a.wide = WideRegister();
    if (m_t.suffix == Suffix::CoilGroup) return kAddressSyntaxError;
    if (m_t.suffix == Suffix::String) return CheckString(input);
    if (m_asked == DATATYPE_STRING) return kAddressBadDataType;
    if (m_asked == DATATYPE_DOUBLE && m_model != Model::ModbusAscii) return kAddressBadDataType;
    if (m_t.suffix == Suffix::Bit) return CheckBit(input);
    if (m_asked == DATATYPE_BOOLEAN) return kAddressBadDataType;
    if (m_a.wide) {
      if (m_model == Model::FlowAutomation) {
        if (m_asked != DATATYPE_DEFAULT && m_asked != DATATYPE_FLOAT) return kAddressBadDataType;
        m_a.dataType = DATATYPE_FLOAT;
      } else {
        if (m_asked != DATATYPE_DEFAULT && !IsWideType(m_asked)) return kAddressBadDataType;
        // A type asked for wins over the range: 7000 with DWORD stays DWORD, and only the default
        // becomes FLOAT there and LONG at 5000.
        m_a.dataType = m_asked != DATATYPE_DEFAULT       ? m_asked
                       : kFlowLongRange.Holds(m_a.shown) ? DATATYPE_LONG
                                                         : DATATYPE_FLOAT;
      }
      if (m_a.IsArray()) return kAddressNoArrays;
    } else {
      m_a.dataType = m_asked == DATATYPE_DEFAULT ? DATATYPE_WORD : m_asked;
    }
    // Needs dataType and wide to be settled. A FLOAT in plain registers takes 2 addresses and
    // cannot start at 65535, while in a wide register it takes 1 and can.
    const std::uint32_t perValue = AddressesPerValue(m_a);
    if (m_a.start + perValue * m_a.Elements() > kAddressSpace) return kAddressOutOfRange;
    if (m_a.IsArray()) {
      const std::uint32_t block = input ? m_s.internalBlock : m_s.holdingBlock;
      // The block size counts registers, not elements: 10 FLOAT values in plain registers need a
      // block of 20.
      if (perValue * m_a.Elements() > block) return kAddressBadArraySize;
    }
    m_a.writeFunction = (!m_a.IsArray() && !m_a.wide && IsSingleRegisterType(m_a.dataType) && m_s.function06)
                            ? fc::kWriteSingleRegister
                            : fc::kWriteMultipleRegisters;
    return ChooseAccess(input);
  }

  int CheckString(bool input) {
    if (m_model != Model::ModbusAscii) return kAddressOutOfRange;
    if (input || (m_asked != DATATYPE_DEFAULT && m_asked != DATATYPE_STRING)) return kAddressBadDataType;
    // A register holds two characters, so an odd length would end in the middle of one.
    if (m_t.stringLength < 2 || m_t.stringLength > kMaxStringLength || m_t.stringLength % 2 != 0) {
      return kAddressOutOfRange;
    }
    if (m_a.start + m_t.stringLength / 2 > kAddressSpace) return kAddressOutOfRange;
    m_a.dataType = DATATYPE_STRING;
    m_a.stringLength = m_t.stringLength;
    m_a.stringOrder = m_t.stringOrder;
    m_a.writeFunction = fc::kWriteMultipleRegisters;
    // Input registers were refused above, so the area is always writable here.
    return ChooseAccess(false);
  }

  int CheckBit(bool input) {
    if ((m_asked != DATATYPE_DEFAULT && m_asked != DATATYPE_BOOLEAN) || m_a.wide) return kAddressBadDataType;
    const std::uint32_t first = m_s.zeroBasedBits ? 0 : 1;
    // Without zeroBasedBits the text counts bits from 1 to 16, and bit 16 is stored as 15. The
    // lower bound is tested first so that bit 0 does not wrap in the unsigned subtraction.
    if (m_t.bit < first || m_t.bit - first >= kBitsPerRegister) return kAddressOutOfRange;
    m_a.bit = static_cast<std::int32_t>(m_t.bit - first);
    m_a.shownBit = m_t.bit;
    // modiconBits affects the mask alone; bit and shownBit keep the number from the text.
    m_a.mask = nx::modbus::RegisterBitMask(static_cast<unsigned>(m_a.bit), m_s.modiconBits);
    m_a.dataType = DATATYPE_BOOLEAN;
    // With a mask write the device changes the one bit itself; the other two functions replace the
    // whole register.
    m_a.writeFunction = m_s.maskWrites   ? fc::kMaskWriteRegister
                        : m_s.function06 ? fc::kWriteSingleRegister
                                         : fc::kWriteMultipleRegisters;
    return ChooseAccess(input);
  }

  const Model m_model;
  const AsciiDeviceSettings& m_s;
  const DATATYPE m_asked;
  const int m_access;
  nx::modbus_address::AddressText m_t;
  AsciiAddress m_a;
};

}  // namespace

std::uint32_t AddressesPerValue(const AsciiAddress& address) {
  // The wide test has to come before the size: a FLOAT of 4 bytes would otherwise count as 2
  // addresses.
  if (area::IsCoil(address.area) || address.wide) return 1;
  if (address.dataType == DATATYPE_STRING) return address.stringLength / 2;
  const int size = GetDataTypeSize(address.dataType);
  return size <= 2 ? 1 : static_cast<std::uint32_t>(size / 2);
}

AddressCheck CheckAddress(Model model, const AsciiDeviceSettings& settings, std::u16string_view text, int dataType,
                          int access) {
  return Checker(model, settings, dataType, access).Run(text);
}

CString NormalForm(const AsciiAddress& a) {
  // A checked address carries at most one suffix, and each is known by its own field: columns,
  // stringOrder, a bit of 0 or more, or groupBits. The bit is written from shownBit, so the text
  // keeps the numbering it was entered with.
  nx::modbus_address::AddressForm form{
      .writeOnly = a.writeOnly, .areaDigit = a.area, .shownAddress = a.shown, .blankBeforeArray = false};
  if (a.IsArray()) {
    form.suffix = Suffix::Array;
    form.rows = a.rows;
    form.columns = a.columns;
  } else if (a.stringOrder != 0) {
    form.suffix = Suffix::String;
    form.stringLength = a.stringLength;
    form.stringOrder = a.stringOrder;
  } else if (a.bit >= 0) {
    form.suffix = Suffix::Bit;
    form.shownBit = a.shownBit;
  } else if (a.groupBits != 0) {
    form.suffix = Suffix::CoilGroup;
    form.groupBits = a.groupBits;
  }
  return nx::modbus_address::FormatAddressText(form);
}

}  // namespace nx::modbus_ascii
