#include "drivers/modbus/drv_wago_tcp/addresses.h"

#include "drivers/kit/blocks/block_placement.h"
#include "drivers/kit/text/text_cursor.h"
#include "drivers/modbus/drv_wago_tcp/process_image.h"
#include "drivers/protocols/modbus/pdu.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/tag_fields.h"

namespace nx::wago {
namespace {

using modbus::TcpArea;

constexpr std::uint32_t kLastNumber = 65536;
constexpr std::uint32_t kTooLarge = kLastNumber + 1;
constexpr std::uint32_t kRegisterCount = 65536;

// Numbers as typed; larger ones stay at kTooLarge.
kit::NumberRules NumberRules(bool hex) { return {.base = hex ? 16u : 10u, .cap = kTooLarge, .lowerCaseHex = true}; }

TcpArea AreaOf(char16_t digit) {
  return modbus::AreaOfDigit(static_cast<unsigned>(digit - u'0')).value_or(TcpArea::HoldingRegisters);
}

bool IsRefusedType(int type) { return type == DATATYPE_STRING || type == DATATYPE_CHAR || type == DATATYPE_DOUBLE; }

bool Is32Bit(int type) {
  return type == DATATYPE_LONG || type == DATATYPE_DWORD || type == DATATYPE_FLOAT || type == DATATYPE_LBCD;
}

bool IsArrayType(int type) {
  return type == DATATYPE_SHORT || type == DATATYPE_WORD || type == DATATYPE_BCD || Is32Bit(type);
}

// The module of the slot list whose span of the area holds the typed number.
const ModuleRecord* ModuleAt(const SlotList& slots, char16_t area, std::uint32_t number) {
  const auto layout = LayOutImage(slots);
  for (std::size_t slot = 0; slot < slots.size(); ++slot) {
    const SlotImage& image = layout[slot];
    const ImageSpan& span = area == u'0'   ? image.outputCoils
                            : area == u'1' ? image.inputCoils
                            : area == u'3' ? image.inputRegisters
                                           : image.holdingRegisters;
    if (span.Holds(number)) return &slots[slot];
  }
  return nullptr;
}

CString NormalForm(const WagoAddressText& a) {
  CString text;
  if (a.hex) {
    text.Format(u"H%c%05X", a.area, a.number);
  } else {
    text.Format(u"%c%05u", a.area, a.number);
  }
  CString suffix;
  switch (a.suffix) {
    case Suffix::Bit:
      suffix.Format(a.hex ? u".%X" : u".%u", a.bit);
      break;
    case Suffix::HighByte:
      suffix = u"H";
      break;
    case Suffix::LowByte:
      suffix = u"L";
      break;
    case Suffix::Array:
      suffix = kit::FormatArraySuffix({.oneDimension = a.oneBracket, .rows = a.rows, .columns = a.columns}).c_str();
      break;
    case Suffix::None:
      break;
  }
  return text + suffix;
}

int CheckCoils(const WagoAddressText& a, const WagoSettings& settings, WagoAddressCheck& check) {
  if (a.suffix != Suffix::None) return kAddressSyntaxError;
  if (check.dataType == DATATYPE_DEFAULT) check.dataType = DATATYPE_BOOLEAN;
  if (check.dataType != DATATYPE_BOOLEAN) return kAddressBadDataType;
  const ModuleRecord* module = ModuleAt(settings.slots, a.area, a.number);
  if (module != nullptr && module->index == kBinarySpacer) return kAddressOutOfRange;
  return kAddressValid;
}

int CheckRegisters(const WagoAddressText& a, const WagoSettings& settings, WagoAddressCheck& check) {
  modbus::ModbusTcpFields& fields = check.fields;
  int& type = check.dataType;
  switch (a.suffix) {
    case Suffix::Bit:
      if (type == DATATYPE_DEFAULT) type = DATATYPE_BOOLEAN;
      if (type != DATATYPE_BOOLEAN) return kAddressBadDataType;
      if (a.bit > 15) return kAddressOutOfRange;
      fields.bitMask = static_cast<std::uint16_t>(1u << a.bit);
      check.valueBytes = 2;
      return kAddressValid;
    case Suffix::HighByte:
    case Suffix::LowByte:
      if (type == DATATYPE_DEFAULT) type = DATATYPE_BYTE;
      if (type != DATATYPE_BYTE) return kAddressBadDataType;
      fields.byteTag = true;
      fields.lowByte = a.suffix == Suffix::LowByte;
      check.valueBytes = 2;
      return kAddressValid;
    case Suffix::Array: {
      if (type == DATATYPE_DEFAULT) type = DATATYPE_WORD;
      if (!IsArrayType(type)) return kAddressBadDataType;
      if (a.rows == 0 || a.columns == 0) return kAddressBadArraySize;
      const std::uint32_t registers = a.rows * a.columns * (Is32Bit(type) ? 2 : 1);
      if (fields.address + registers > kRegisterCount) return kAddressOutOfRange;
      const DWORD block = a.area == u'4' ? settings.holdingBlock : settings.internalBlock;
      if (registers > block) return kAddressBadArraySize;
      check.isArray = true;
      check.rows = static_cast<WORD>(a.rows);
      check.columns = static_cast<WORD>(a.columns);
      check.valueBytes = static_cast<int>(registers * 2);
      return kAddressValid;
    }
    case Suffix::None:
      break;
  }
  if (type == DATATYPE_DEFAULT) type = DATATYPE_WORD;
  if (type == DATATYPE_BOOLEAN || type == DATATYPE_BYTE) return kAddressBadDataType;
  if (type == DATATYPE_FLOAT && a.area == u'3') {
    const ModuleRecord* module = ModuleAt(settings.slots, a.area, a.number);
    fields.scaledFloat = module != nullptr && module->scaledTemperature != 0;
  }
  const std::uint32_t registers = Is32Bit(type) && !fields.scaledFloat ? 2 : 1;
  if (fields.address + registers > kRegisterCount) return kAddressOutOfRange;
  check.valueBytes = static_cast<int>(registers * 2);
  return kAddressValid;
}

std::uint8_t WriteFunction(const WagoAddressText& a, const WagoDevice& device, const WagoAddressCheck& check) {
  if (a.area == u'0') return modbus::fc::kWriteSingleCoil;
  if (a.area != u'4') return 0;
  if (check.isArray || Is32Bit(check.dataType)) return modbus::fc::kWriteMultipleRegisters;
  if (a.suffix == Suffix::Bit) {
    return device.settings.maskWrites ? modbus::fc::kMaskWriteRegister : modbus::fc::kWriteMultipleRegisters;
  }
  return device.presetSingle ? modbus::fc::kWriteSingleRegister : modbus::fc::kWriteMultipleRegisters;
}

std::uint8_t ReadFunction(char16_t area) {
  switch (area) {
    case u'0':
      return modbus::fc::kReadCoils;
    case u'1':
      return modbus::fc::kReadDiscreteInputs;
    case u'3':
      return modbus::fc::kReadInputRegisters;
    default:
      return modbus::fc::kReadHoldingRegisters;
  }
}

}  // namespace

std::optional<WagoAddressText> ParseWagoAddress(std::u16string_view text) {
  const std::u16string written = kit::WithoutBlanks(text);
  kit::TextCursor in(written);
  WagoAddressText a;
  a.hex = in.TakeNoCase(u'H');
  a.area = in.Peek();
  if (a.area != u'0' && a.area != u'1' && a.area != u'3' && a.area != u'4') return std::nullopt;
  in.Advance();
  const auto number = in.Number(NumberRules(a.hex));
  if (!number) return std::nullopt;
  a.number = static_cast<std::uint32_t>(*number);
  kit::DotSuffix bit;
  kit::ArrayDimensions dimensions;
  const kit::SuffixRead read = kit::ReadDotSuffix(in, NumberRules(a.hex), u"", bit);
  if (read == kit::SuffixRead::Read) {
    a.suffix = Suffix::Bit;
    a.bit = static_cast<std::uint32_t>(bit.number);
  } else if (read != kit::SuffixRead::Absent) {
    return std::nullopt;
  } else if (in.TakeNoCase(u'H')) {
    a.suffix = Suffix::HighByte;
  } else if (in.TakeNoCase(u'L')) {
    a.suffix = Suffix::LowByte;
  } else {
    switch (kit::ReadArraySuffix(in, {.number = NumberRules(false)}, dimensions)) {
      case kit::SuffixRead::Absent:
        break;
      case kit::SuffixRead::Read:
        a.suffix = Suffix::Array;
        a.oneBracket = dimensions.oneDimension;
        a.rows = static_cast<std::uint32_t>(dimensions.rows);
        a.columns = static_cast<std::uint32_t>(dimensions.columns);
        break;
      default:
        return std::nullopt;
    }
  }
  if (!in.AtEnd()) return std::nullopt;
  return a;
}

WagoAddressCheck CheckWagoAddress(std::u16string_view text, const WagoDevice& device, int dataType, int access) {
  WagoAddressCheck check;
  check.dataType = dataType;
  const std::optional<WagoAddressText> parsed = ParseWagoAddress(text);
  if (!parsed) {
    check.code = kAddressSyntaxError;
    return check;
  }
  const WagoAddressText& a = *parsed;
  if (IsRefusedType(dataType)) {
    check.code = kAddressBadDataType;
    return check;
  }
  const WagoSettings& settings = device.settings;
  const std::uint32_t lowest = settings.oneBased ? 1 : 0;
  const std::uint32_t highest = settings.oneBased ? kLastNumber : kLastNumber - 1;
  if (a.number < lowest || a.number > highest) {
    check.code = kAddressOutOfRange;
    return check;
  }
  modbus::ModbusTcpFields& fields = check.fields;
  fields.area = AreaOf(a.area);
  fields.address = static_cast<std::uint16_t>(a.number - lowest);
  fields.unitId = device.unit;
  fields.firstWordLow = settings.firstWordLow;
  fields.firstDwordLow = settings.firstWordLow;
  fields.addressBaseOne = settings.oneBased;
  const bool coils = modbus::IsCoilArea(fields.area);
  check.code = coils ? CheckCoils(a, settings, check) : CheckRegisters(a, settings, check);
  if (check.code != kAddressValid) return check;

  const bool writable = a.area == u'0' || a.area == u'4';
  if (access == kAccessReadWrite && !writable) {
    check.code = kAddressReadOnly;
    return check;
  }
  check.access = access == kAccessDriverChooses ? (writable ? kAccessReadWrite : kAccessReadOnly) : access;
  fields.readFunction = ReadFunction(a.area);
  fields.writeFunction = WriteFunction(a, device, check);
  fields.readBeforeBitWrite = a.suffix == Suffix::Bit && fields.writeFunction != modbus::fc::kMaskWriteRegister;
  check.normalForm = NormalForm(a);
  return check;
}

void PlaceWagoTag(const WagoAddressCheck& check, const WagoSettings& settings, int deviceNumber, CScanTag& record) {
  const modbus::ModbusTcpFields& fields = check.fields;
  SetTagFields(record, fields);
  record.flags.isArray = check.isArray;
  record.arrayRows = check.rows;
  record.arrayColumns = check.columns;
  if (check.isArray) {
    // Arrays are read on their own.
    kit::SetOwnRead(record, check.valueBytes);
    return;
  }
  kit::BlockArea area{.keyArea = static_cast<std::uint32_t>(fields.area),
                      .bitAddressed = modbus::IsCoilArea(fields.area)};
  switch (fields.area) {
    case TcpArea::OutputCoils:
      area.blockSize = settings.outputCoilBlock;
      break;
    case TcpArea::InputCoils:
      area.blockSize = settings.inputCoilBlock;
      break;
    case TcpArea::HoldingRegisters:
      area.blockSize = settings.holdingBlock;
      break;
    case TcpArea::InputRegisters:
      area.blockSize = settings.internalBlock;
      break;
  }
  // A value that would cross its block's end is read on its own.
  kit::SetBlockFields(record, kit::PlaceInArea(deviceNumber, area, fields.address), area,
                      area.bitAddressed ? 1 : check.valueBytes, true);
}

}  // namespace nx::wago
