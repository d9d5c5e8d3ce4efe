#include "drivers/modbus/drv_modbus_ascii/addresses.h"

#include <optional>

#include "drivers/modbus/common/address_text.h"
#include "drivers/protocols/modbus/pdu.h"
#include "drivers/protocols/modbus/words.h"
#include "drivers/vallib_3/driver_hooks.h"

namespace modbus_ascii {
namespace {

namespace fc = nx::modbus::fc;
using nx::modbus_address::Suffix;

constexpr std::uint32_t kAddressSpace = 65536;  // addresses 0 to 65535 on the wire
constexpr std::uint32_t kLastGroupStart = 65520;
constexpr std::uint32_t kMaxGroupBits = 16;
constexpr std::uint32_t kMaxStringLength = 240;
constexpr std::uint32_t kBitsPerRegister = 16;

struct Range {
  std::uint32_t first;
  std::uint32_t last;
  bool Holds(std::uint32_t value) const { return value >= first && value <= last; }
};
constexpr Range kFlowLongRange{5000, 6799};
constexpr Range kFlowFloatRange{7000, 7799};
constexpr std::uint32_t kFlowAutomationEnd = 65535;

std::u16string Normalised(std::u16string_view text) {
  std::u16string result;
  for (char16_t c : text) {
    if (c == u' ' || c == u'\t') continue;
    result += (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c;
  }
  return result;
}

bool IsWideType(DATATYPE type) {
  return type == DATATYPE_LONG || type == DATATYPE_DWORD || type == DATATYPE_FLOAT || type == DATATYPE_LBCD;
}

bool IsSingleRegisterType(DATATYPE type) {
  return type == DATATYPE_WORD || type == DATATYPE_SHORT || type == DATATYPE_BCD;
}

class Checker {
 public:
  Checker(Model model, const AsciiDeviceSettings& settings, int dataType, int access)
      : model_(model), s_(settings), asked_(static_cast<DATATYPE>(dataType)), access_(access) {}

  AddressCheck Run(std::u16string_view text) {
    nx::modbus_address::TextProblem problem = nx::modbus_address::TextProblem::Syntax;
    const auto parsed = nx::modbus_address::ParseAddressText(Normalised(text), problem);
    if (!parsed)
      return Fail(problem == nx::modbus_address::TextProblem::OutOfRange ? kAddressOutOfRange : kAddressSyntaxError);
    t_ = *parsed;
    if (t_.hex) return Fail(kAddressSyntaxError);
    if (t_.writeOnly && t_.area != area::kOutputCoils && t_.area != area::kHoldingRegisters) {
      return Fail(kAddressSyntaxError);
    }
    if (t_.writeOnly && model_ != Model::ModbusAscii) return Fail(kAddressNotSupportedByModel);
    if (t_.suffix == Suffix::Array && (t_.rows == 0 || t_.columns == 0)) return Fail(kAddressSyntaxError);
    if (asked_ == DATATYPE_CHAR || asked_ == DATATYPE_BYTE || asked_ == DATATYPE_DATE) {
      return Fail(kAddressBadDataType);
    }
    a_.area = t_.area;
    a_.shown = t_.address;
    a_.writeOnly = t_.writeOnly;
    const std::uint32_t lowest = s_.zeroBased ? 1 : 0;
    if (t_.address < lowest || t_.address - lowest >= kAddressSpace) return Fail(kAddressOutOfRange);
    a_.start = t_.address - lowest;
    if (t_.suffix == Suffix::Array) {
      a_.rows = t_.rows;
      a_.columns = t_.columns;
    }
    const int code = area::IsCoil(a_.area) ? CheckCoils() : CheckRegisters();
    if (code != kAddressValid) return Fail(code);
    return {kAddressValid, a_};
  }

 private:
  AddressCheck Fail(int code) const { return {code, a_}; }

  // Input areas are read only; an explicit read/write request is refused.
  int ChooseAccess(bool readOnlyArea) {
    if (readOnlyArea) {
      if (access_ == kAccessReadWrite) return kAddressReadOnly;
      a_.access = kAccessReadOnly;
    } else {
      a_.access = access_ == kAccessReadOnly ? kAccessReadOnly : kAccessReadWrite;
    }
    return kAddressValid;
  }

  int CheckCoils() {
    const bool input = a_.area == area::kInputCoils;
    a_.readFunction = input ? fc::kReadDiscreteInputs : fc::kReadCoils;
    if (t_.suffix == Suffix::Bit || t_.suffix == Suffix::String) return kAddressSyntaxError;
    if (t_.suffix == Suffix::CoilGroup) return CheckCoilGroup(input);
    if (asked_ != DATATYPE_DEFAULT && asked_ != DATATYPE_BOOLEAN) return kAddressBadDataType;
    a_.dataType = DATATYPE_BOOLEAN;
    a_.mask = 1;
    if (a_.IsArray()) {
      const std::uint32_t block = input ? s_.inputCoilBlock : s_.outputCoilBlock;
      if (a_.start + a_.Elements() > kAddressSpace) return kAddressOutOfRange;
      if (a_.Elements() > block) return kAddressBadArraySize;
    }
    a_.writeFunction = (a_.IsArray() || !s_.function05) ? fc::kWriteMultipleCoils : fc::kWriteSingleCoil;
    return ChooseAccess(input);
  }

  int CheckCoilGroup(bool input) {
    if (asked_ != DATATYPE_DEFAULT && asked_ != DATATYPE_WORD && asked_ != DATATYPE_SHORT) return kAddressBadDataType;
    if (a_.start > kLastGroupStart) return kAddressOutOfRange;
    if (t_.groupBits < 1 || t_.groupBits > kMaxGroupBits) return kAddressOutOfRange;
    if (model_ != Model::ModbusAscii) return kAddressNotSupportedByModel;
    a_.groupBits = t_.groupBits;
    a_.dataType = asked_ == DATATYPE_DEFAULT ? DATATYPE_WORD : asked_;
    a_.mask = static_cast<std::uint16_t>((1u << a_.groupBits) - 1);
    a_.writeFunction = fc::kWriteMultipleCoils;
    return ChooseAccess(input);
  }

  bool WideRegister() const {
    if (model_ == Model::FlowComputers) return kFlowLongRange.Holds(a_.shown) || kFlowFloatRange.Holds(a_.shown);
    if (model_ == Model::FlowAutomation) return a_.shown < kFlowAutomationEnd;
    return false;
  }

  int CheckRegisters() {
    const bool input = a_.area == area::kInputRegisters;
    a_.readFunction = input ? fc::kReadInputRegisters : fc::kReadHoldingRegisters;
    a_.wide = WideRegister();
    if (t_.suffix == Suffix::CoilGroup) return kAddressSyntaxError;
    if (t_.suffix == Suffix::String) return CheckString(input);
    if (asked_ == DATATYPE_STRING) return kAddressBadDataType;
    if (asked_ == DATATYPE_DOUBLE && model_ != Model::ModbusAscii) return kAddressBadDataType;
    if (t_.suffix == Suffix::Bit) return CheckBit(input);
    if (asked_ == DATATYPE_BOOLEAN) return kAddressBadDataType;
    if (a_.wide) {
      if (model_ == Model::FlowAutomation) {
        if (asked_ != DATATYPE_DEFAULT && asked_ != DATATYPE_FLOAT) return kAddressBadDataType;
        a_.dataType = DATATYPE_FLOAT;
      } else {
        if (asked_ != DATATYPE_DEFAULT && !IsWideType(asked_)) return kAddressBadDataType;
        a_.dataType = asked_ != DATATYPE_DEFAULT       ? asked_
                      : kFlowLongRange.Holds(a_.shown) ? DATATYPE_LONG
                                                       : DATATYPE_FLOAT;
      }
      if (a_.IsArray()) return kAddressNoArrays;
    } else {
      a_.dataType = asked_ == DATATYPE_DEFAULT ? DATATYPE_WORD : asked_;
    }
    const std::uint32_t perValue = AddressesPerValue(a_);
    if (a_.start + perValue * a_.Elements() > kAddressSpace) return kAddressOutOfRange;
    if (a_.IsArray()) {
      const std::uint32_t block = input ? s_.internalBlock : s_.holdingBlock;
      if (perValue * a_.Elements() > block) return kAddressBadArraySize;
    }
    a_.writeFunction = (!a_.IsArray() && !a_.wide && IsSingleRegisterType(a_.dataType) && s_.function06)
                           ? fc::kWriteSingleRegister
                           : fc::kWriteMultipleRegisters;
    return ChooseAccess(input);
  }

  int CheckString(bool input) {
    if (model_ != Model::ModbusAscii) return kAddressOutOfRange;
    if (input || (asked_ != DATATYPE_DEFAULT && asked_ != DATATYPE_STRING)) return kAddressBadDataType;
    if (t_.stringLength < 2 || t_.stringLength > kMaxStringLength || t_.stringLength % 2 != 0) {
      return kAddressOutOfRange;
    }
    if (a_.start + t_.stringLength / 2 > kAddressSpace) return kAddressOutOfRange;
    a_.dataType = DATATYPE_STRING;
    a_.stringLength = t_.stringLength;
    a_.stringOrder = t_.stringOrder;
    a_.writeFunction = fc::kWriteMultipleRegisters;
    return ChooseAccess(false);
  }

  int CheckBit(bool input) {
    if ((asked_ != DATATYPE_DEFAULT && asked_ != DATATYPE_BOOLEAN) || a_.wide) return kAddressBadDataType;
    const std::uint32_t first = s_.zeroBasedBits ? 0 : 1;
    if (t_.bit < first || t_.bit - first >= kBitsPerRegister) return kAddressOutOfRange;
    a_.bit = static_cast<std::int32_t>(t_.bit - first);
    a_.shownBit = t_.bit;
    a_.mask = nx::modbus::RegisterBitMask(static_cast<unsigned>(a_.bit), s_.modiconBits);
    a_.dataType = DATATYPE_BOOLEAN;
    a_.writeFunction = s_.maskWrites   ? fc::kMaskWriteRegister
                       : s_.function06 ? fc::kWriteSingleRegister
                                       : fc::kWriteMultipleRegisters;
    return ChooseAccess(input);
  }

  const Model model_;
  const AsciiDeviceSettings& s_;
  const DATATYPE asked_;
  const int access_;
  nx::modbus_address::AddressText t_;
  AsciiAddress a_;
};

}  // namespace

std::uint32_t AddressesPerValue(const AsciiAddress& address) {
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

}  // namespace modbus_ascii
