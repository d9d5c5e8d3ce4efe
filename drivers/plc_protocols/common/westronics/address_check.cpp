#include "drivers/plc_protocols/common/westronics/address_check.h"

#include "common/values/datatype.h"
#include "drivers/protocols/common/text_cursor.h"
#include "drivers/protocols/modbus/pdu.h"
#include "drivers/vallib_3/driver_hooks.h"

namespace nx::westronics {
namespace {

namespace fc = modbus::fc;

constexpr int kArrayTypeStep = DATATYPE_STRING_ARRAY - DATATYPE_STRING;
constexpr std::uint32_t kSm100FirstPoint = 10;
constexpr std::uint32_t kSm100LastPoint = 109;

bool IsRefusedType(int type) {
  return type == DATATYPE_STRING || type == DATATYPE_CHAR || type == DATATYPE_BYTE || type == DATATYPE_DOUBLE ||
         type == DATATYPE_BCD || type == DATATYPE_LBCD;
}

bool Is32BitType(int type) { return type == DATATYPE_LONG || type == DATATYPE_DWORD || type == DATATYPE_FLOAT; }

int DefaultTypeOf(RangeKind kind) {
  switch (kind) {
    case RangeKind::Coil:
      return DATATYPE_BOOLEAN;
    case RangeKind::DWord:
      return DATATYPE_DWORD;
    case RangeKind::Float:
      return DATATYPE_FLOAT;
    case RangeKind::Word:
    case RangeKind::None:
      break;
  }
  return DATATYPE_WORD;
}

// Whether the range takes values of `type`.
bool RangeTakes(const RegisterRange& range, const DeviceRules& rules, std::uint8_t area, int type) {
  if (range.width == 32) {
    return range.kind == RangeKind::Float ? type == DATATYPE_FLOAT : type == DATATYPE_LONG || type == DATATYPE_DWORD;
  }
  if (rules.model == Model::SV180v2 && area == 4) return type == DATATYPE_FLOAT;
  if (rules.model == Model::SM100 && type == DATATYPE_FLOAT) return true;
  return type == DATATYPE_SHORT || type == DATATYPE_WORD;
}

int CheckCoil(Grammar grammar, CheckedAddress& r) {
  const AddressParts& p = r.parts;
  if (grammar == Grammar::Serial && p.bit >= 0) return kAddressSyntaxError;
  if (grammar == Grammar::Serial && p.IsArray()) return kAddressNoArrays;
  if (p.bit >= 0 || p.IsArray()) return kAddressSyntaxError;
  if (r.dataType == DATATYPE_DEFAULT) r.dataType = DATATYPE_BOOLEAN;
  if (r.dataType != DATATYPE_BOOLEAN) return kAddressBadDataType;
  const bool output = p.area == 0;
  if (!output && r.access == kAccessReadWrite) return kAddressReadOnly;
  if (r.access == kAccessDriverChooses) r.access = output ? kAccessReadWrite : kAccessReadOnly;
  r.readFunction = output ? fc::kReadCoils : fc::kReadDiscreteInputs;
  r.writeFunction = output ? fc::kWriteSingleCoil : 0;
  r.bitMask = static_cast<std::uint16_t>(1u << (r.wire % 8));
  return kAddressValid;
}

int CheckRegisterBit(const RegisterRange& range, CheckedAddress& r) {
  if (r.parts.IsArray()) return kAddressBadDataType;
  if (r.dataType == DATATYPE_DEFAULT) r.dataType = DATATYPE_BOOLEAN;
  if (r.dataType != DATATYPE_BOOLEAN) return kAddressBadDataType;
  if (range.width == 32) return kAddressOutOfRange;
  r.bitMask = static_cast<std::uint16_t>(1u << r.parts.bit);
  return kAddressValid;
}

int CheckValue(const RegisterRange& range, const DeviceRules& rules, CheckedAddress& r) {
  const AddressParts& p = r.parts;
  if (r.dataType == DATATYPE_DEFAULT) r.dataType = DefaultTypeOf(range.kind);
  if (r.dataType == DATATYPE_BOOLEAN || !RangeTakes(range, rules, p.area, r.dataType)) return kAddressBadDataType;
  r.sm100Float = rules.model == Model::SM100 && r.dataType == DATATYPE_FLOAT;
  r.oneBy32Float = range.width == 32 && r.dataType == DATATYPE_FLOAT && rules.oneBy32;
  if (p.IsArray()) {
    if (r.sm100Float) return kAddressNoArrays;
    const std::uint64_t count = p.Elements() * (Is32BitType(r.dataType) ? 2 : 1);
    if (count > r.blockSize || r.wire + count - 1 > range.last) return kAddressBadArraySize;
    r.elements = static_cast<std::uint32_t>(count);
    r.dataType += kArrayTypeStep;
    return kAddressValid;
  }
  const bool wide = Is32BitType(r.dataType) && range.width == 16 && !r.sm100Float;
  if (std::uint64_t{r.wire} + (wide ? 1 : 0) > range.last) return kAddressOutOfRange;
  if (r.sm100Float && (p.number < kSm100FirstPoint || p.number > kSm100LastPoint)) return kAddressOutOfRange;
  return kAddressValid;
}

std::uint8_t HoldingWrite(Grammar grammar, const DeviceRules& rules, const CheckedAddress& r) {
  if (r.IsRegisterBit()) return grammar == Grammar::Serial ? fc::kWriteSingleRegister : fc::kMaskWriteRegister;
  if (r.parts.order != StringOrder::None || r.parts.IsArray()) return fc::kWriteMultipleRegisters;
  if (r.sm100Float && grammar == Grammar::Serial) return fc::kWriteSingleRegister;
  if (Is32BitType(r.dataType) && !r.sm100Float) return fc::kWriteMultipleRegisters;
  if (grammar == Grammar::Ethernet && !rules.presetSingle) return fc::kWriteMultipleRegisters;
  return fc::kWriteSingleRegister;
}

int CheckRegister(Grammar grammar, const DeviceRules& rules, const RegisterRange& range, CheckedAddress& r) {
  const AddressParts& p = r.parts;
  const bool holding = p.area == 4;
  int code = kAddressValid;
  if (p.order != StringOrder::None) {
    // Strings are not served on a serial line: a string tag would be refused when it is scanned.
    code = holding ? kAddressBadDataType : kAddressOutOfRange;
  } else if (p.bit >= 0) {
    code = CheckRegisterBit(range, r);
  } else {
    code = CheckValue(range, rules, r);
  }
  if (code != kAddressValid) return code;
  if (!holding && r.access == kAccessReadWrite) return kAddressReadOnly;
  if (r.access == kAccessDriverChooses) r.access = holding ? kAccessReadWrite : kAccessReadOnly;
  r.readFunction = holding ? fc::kReadHoldingRegisters : fc::kReadInputRegisters;
  r.writeFunction = holding ? HoldingWrite(grammar, rules, r) : 0;
  return kAddressValid;
}

DWORD BlockOf(std::uint8_t area, const DeviceRules& rules) {
  switch (area) {
    case 0:
      return rules.outputBlock;
    case 1:
      return rules.inputBlock;
    case 3:
      return rules.internalBlock;
    default:
      break;
  }
  return rules.holdingBlock;
}

int Check(std::u16string_view text, Grammar grammar, const DeviceRules& rules, CheckedAddress& r) {
  if (grammar == Grammar::Ethernet && IsRefusedType(r.dataType)) return kAddressBadDataType;
  const std::u16string upper = protocols::UpperAscii(text);
  const ParsedAddress parsed = grammar == Grammar::Serial ? ParseSerialAddress(text) : ParseEthernetAddress(upper);
  if (parsed.outcome != ParseOutcome::Ok) {
    return parsed.outcome == ParseOutcome::OutOfRange ? kAddressOutOfRange : kAddressSyntaxError;
  }
  r.parts = parsed.parts;
  if (r.parts.number < 1 || r.parts.number > kHighestNumber) return kAddressOutOfRange;
  r.wire = static_cast<std::uint16_t>(r.parts.number - 1);
  if (IsRefusedType(r.dataType)) return kAddressBadDataType;
  r.blockSize = BlockOf(r.parts.area, rules);
  const RegisterRange range = RangeOf(rules.model, r.parts.area, r.wire, rules.oneBy32);
  if (range.width == 0) return kAddressOutOfRange;
  r.width = range.width;
  return r.IsCoil() ? CheckCoil(grammar, r) : CheckRegister(grammar, rules, range, r);
}

}  // namespace

CheckedAddress CheckAddress(std::u16string_view text, Grammar grammar, const DeviceRules& rules, int dataType,
                            int access) {
  CheckedAddress r;
  r.dataType = dataType;
  r.access = access;
  r.code = Check(text, grammar, rules, r);
  if (r.code == kAddressValid) r.normal = FormatAddress(r.parts);
  return r;
}

}  // namespace nx::westronics
