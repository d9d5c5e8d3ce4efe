#include "drivers/modbus/drv_modbus_tcp/addresses.h"

#include <algorithm>

#include "drivers/kit/blocks/block_placement.h"
#include "drivers/kit/values/register_values.h"
#include "drivers/modbus/common/address_text.h"
#include "drivers/modbus/drv_modbus_tcp/register_map.h"
#include "drivers/protocols/modbus/pdu.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/tag_fields.h"

namespace nx::modbus_tcp {
namespace {

using modbus::TcpArea;
using modbus_address::AddressText;
using modbus_address::Suffix;

constexpr std::uint32_t kLastAddress = 65535;
constexpr unsigned kRegisterBits = 16;
constexpr std::uint32_t kMaxGroupBits = 16;
constexpr std::uint32_t kLastGroupAddress = 65520;
constexpr std::uint32_t kMaxStringBytes = 240;
constexpr int kBlockBufferBytes = 250;
constexpr std::u16string_view kPortTag = u"PORT";

struct Rules {
  bool writable = false;         // read/write by default, write access allowed
  bool quietlyReadOnly = false;  // write access asked for is made read only instead of refused
  std::uint8_t keyArea = 0;      // the area code of the block key
};

std::uint32_t BlockSizeOf(TcpArea area, const DeviceSettings& settings) {
  switch (area) {
    case TcpArea::OutputCoils:
      return settings.outputCoilBlock;
    case TcpArea::InputCoils:
      return settings.inputCoilBlock;
    case TcpArea::InputRegisters:
      return settings.internalBlock;
    case TcpArea::HoldingRegisters:
      return settings.holdingBlock;
  }
  return 1;
}

bool IsRegisterType(int type) { return kit::RegisterValueBytes(static_cast<DATATYPE>(type)) != 0; }

// Coils: Boolean, or a Boolean array within the block size.
int CheckCoils(const AddressText& text, std::uint32_t start, const DeviceSettings& settings, TcpArea area,
               int& dataType, AddressCheck& check) {
  if (text.suffix != Suffix::None && text.suffix != Suffix::Array) return kAddressSyntaxError;
  if (dataType == DATATYPE_DEFAULT) dataType = DATATYPE_BOOLEAN;
  if (dataType != DATATYPE_BOOLEAN) return kAddressBadDataType;
  if (check.isArray) {
    const std::uint32_t elements = std::uint32_t{check.rows} * check.columns;
    if (elements > BlockSizeOf(area, settings) || start + elements - 1 > kLastAddress) return kAddressBadArraySize;
  }
  return kAddressValid;
}

// Registers without a bit: the register types, singly or as arrays within the block size.
int CheckRegisterValues(const AddressText& text, std::uint32_t start, const DeviceContext& device, TcpArea area,
                        int& dataType, AddressCheck& check) {
  if (text.suffix != Suffix::None && text.suffix != Suffix::Array) return kAddressSyntaxError;
  if (dataType == DATATYPE_DEFAULT) dataType = DATATYPE_WORD;
  if (!IsRegisterType(dataType)) return kAddressBadDataType;
  if (device.model == Model::Mailbox && dataType == DATATYPE_DOUBLE) return kAddressBadDataType;
  const std::uint32_t registers = kit::RegisterValueBytes(static_cast<DATATYPE>(dataType)) / 2;
  if (!check.isArray) return start + registers - 1 <= kLastAddress ? kAddressValid : kAddressOutOfRange;
  const std::uint32_t total = registers * check.rows * check.columns;
  if (total > BlockSizeOf(area, device.settings) || start + total - 1 > kLastAddress) return kAddressBadArraySize;
  return kAddressValid;
}

// A bit of a register: Boolean only, no array.
int CheckRegisterBit(const AddressText& text, const DeviceSettings& settings, int& dataType, AddressCheck& check) {
  if (dataType == DATATYPE_DEFAULT) dataType = DATATYPE_BOOLEAN;
  if (dataType != DATATYPE_BOOLEAN) return kAddressBadDataType;
  std::uint32_t bit = text.bit;
  if (!settings.zeroBasedBits) {
    if (bit == 0) return kAddressOutOfRange;
    --bit;
  }
  if (bit >= kRegisterBits) return kAddressOutOfRange;
  if (settings.modiconBits) bit = kRegisterBits - 1 - bit;
  check.fields.tcp.bitMask = static_cast<std::uint16_t>(1u << bit);
  return kAddressValid;
}

// "#n": n coils read and written as one Word.
int CheckCoilGroup(const AddressText& text, std::uint32_t start, int& dataType, AddressCheck& check) {
  if (text.writeOnly) return kAddressSyntaxError;
  if (text.groupBits < 1 || text.groupBits > kMaxGroupBits || start > kLastGroupAddress) return kAddressOutOfRange;
  if (dataType == DATATYPE_DEFAULT) dataType = DATATYPE_WORD;
  if (dataType != DATATYPE_WORD) return kAddressBadDataType;
  check.fields.groupBits = static_cast<std::uint8_t>(text.groupBits);
  check.fields.tcp.writeFunction = modbus::fc::kWriteMultipleCoils;
  return kAddressValid;
}

// ".nH" / ".nL": a text field of n bytes in holding registers of the Modbus model.
int CheckString(const AddressText& text, std::uint32_t start, const DeviceContext& device, int& dataType,
                AddressCheck& check) {
  if (device.model != Model::Modbus) return kAddressSyntaxError;
  const std::uint32_t bytes = text.stringLength;
  if (bytes < 2 || bytes > kMaxStringBytes || bytes % 2 != 0 || start + bytes / 2 - 1 > kLastAddress) {
    return kAddressOutOfRange;
  }
  if (dataType == DATATYPE_DEFAULT) dataType = DATATYPE_STRING;
  if (dataType != DATATYPE_STRING) return kAddressBadDataType;
  check.fields.stringBytes = static_cast<std::uint8_t>(bytes);
  check.fields.stringLowFirst = text.stringOrder == u'L';
  check.fields.tcp.writeFunction = modbus::fc::kWriteMultipleRegisters;
  return kAddressValid;
}

std::uint8_t HoldingWriteFunction(const AddressText& text, int dataType, const AddressCheck& check,
                                  const DeviceSettings& settings) {
  if (text.suffix == Suffix::Bit) {
    if (settings.maskWrites) return modbus::fc::kMaskWriteRegister;
    return settings.function06 ? modbus::fc::kWriteSingleRegister : modbus::fc::kWriteMultipleRegisters;
  }
  const bool singleRegister = !check.isArray && kit::RegisterValueBytes(static_cast<DATATYPE>(dataType)) == 2;
  return singleRegister && settings.function06 ? modbus::fc::kWriteSingleRegister : modbus::fc::kWriteMultipleRegisters;
}

int CheckArea(const AddressText& text, std::uint32_t start, const DeviceContext& device, int& dataType,
              AddressCheck& check, Rules& rules) {
  const bool localSlave = device.kind == DeviceKind::LocalSlave;
  const DeviceSettings& settings = device.settings;
  TagFields& fields = check.fields;
  switch (fields.tcp.area) {
    case TcpArea::OutputCoils:
      rules.writable = true;
      fields.tcp.readFunction = modbus::fc::kReadCoils;
      if (text.suffix == Suffix::CoilGroup) return CheckCoilGroup(text, start, dataType, check);
      fields.tcp.writeFunction =
          settings.function05 && !check.isArray ? modbus::fc::kWriteSingleCoil : modbus::fc::kWriteMultipleCoils;
      return CheckCoils(text, start, settings, fields.tcp.area, dataType, check);
    case TcpArea::InputCoils:
      if (text.writeOnly) return kAddressSyntaxError;
      rules.writable = localSlave;
      fields.tcp.readFunction = modbus::fc::kReadDiscreteInputs;
      if (text.suffix == Suffix::CoilGroup) return CheckCoilGroup(text, start, dataType, check);
      return CheckCoils(text, start, settings, fields.tcp.area, dataType, check);
    case TcpArea::InputRegisters:
      if (text.writeOnly) return kAddressSyntaxError;
      rules.writable = localSlave;
      fields.tcp.readFunction = modbus::fc::kReadInputRegisters;
      break;
    case TcpArea::HoldingRegisters:
      rules.writable = device.model != Model::Mailbox || settings.privileges != ClientPrivileges::ReadOnly;
      fields.tcp.readFunction = modbus::fc::kReadHoldingRegisters;
      if (text.suffix == Suffix::String) return CheckString(text, start, device, dataType, check);
      break;
  }
  if (text.suffix == Suffix::CoilGroup || text.suffix == Suffix::String) return kAddressSyntaxError;
  const int code = text.suffix == Suffix::Bit
                       ? CheckRegisterBit(text, settings, dataType, check)
                       : CheckRegisterValues(text, start, device, fields.tcp.area, dataType, check);
  if (code == kAddressValid && fields.tcp.area == TcpArea::HoldingRegisters) {
    fields.tcp.writeFunction = HoldingWriteFunction(text, dataType, check, settings);
    // A bit of the register written as the whole register: its other bits are read first.
    fields.tcp.readBeforeBitWrite =
        fields.tcp.bitMask != 0 && fields.tcp.writeFunction != modbus::fc::kMaskWriteRegister;
  }
  return code;
}

// Models with a fixed map: holding registers only, one whole value per address.
int CheckMapArea(const AddressText& text, std::uint32_t start, const DeviceContext& device, int& dataType,
                 AddressCheck& check, Rules& rules) {
  if (check.fields.tcp.area != TcpArea::HoldingRegisters) return kAddressNotSupportedByModel;
  if (text.suffix == Suffix::Bit) return kAddressOutOfRange;
  if (text.suffix == Suffix::String || text.suffix == Suffix::CoilGroup) return kAddressSyntaxError;
  const MapValue value = CheckMapAddress(device.model, start, check.isArray, device.settings.function06, dataType);
  if (value.code != kAddressValid) return value.code;
  TagFields& fields = check.fields;
  fields.valueBytes = value.valueBytes;
  fields.tcp.readFunction = value.readFunction;
  fields.tcp.writeFunction = value.writeFunction;
  if (value.valueBytes == 8) {
    // Doubles of the map go most significant byte first, whatever the options.
    fields.tcp.lowByteFirst = false;
    fields.tcp.firstWordLow = false;
    fields.tcp.firstDwordLow = false;
  }
  rules.writable = value.writable;
  rules.quietlyReadOnly = device.model == Model::Instromet;
  rules.keyArea = value.valueClass;
  return kAddressValid;
}

// "PORT": the device's port setting as a tag, served without device traffic.
AddressCheck CheckPortTag(int& dataType, int& access) {
  AddressCheck check;
  if (dataType == DATATYPE_DEFAULT) dataType = DATATYPE_WORD;
  if (dataType != DATATYPE_WORD && dataType != DATATYPE_SHORT && dataType != DATATYPE_LONG &&
      dataType != DATATYPE_DWORD) {
    check.code = kAddressBadDataType;
    return check;
  }
  if (access == kAccessDriverChooses) access = kAccessReadWrite;
  check.fields.portTag = true;
  check.normalForm = CString(std::u16string(kPortTag).c_str());
  return check;
}

// One to four digits giving 1 to 9999.
bool IsShortCoilNumber(std::u16string_view text) {
  if (text.empty() || text.size() > 4) return false;
  unsigned value = 0;
  for (const char16_t c : text) {
    if (c < u'0' || c > u'9') return false;
    value = value * 10 + static_cast<unsigned>(c - u'0');
  }
  return value >= 1;
}

CString NormalForm(const AddressText& text) {
  modbus_address::AddressForm form;
  form.writeOnly = text.writeOnly;
  form.hex = text.hex;
  form.areaDigit = text.area;
  form.shownAddress = text.address;
  form.suffix = text.suffix;
  form.shownBit = text.bit;
  form.rows = text.rows;
  form.columns = text.columns;
  form.stringLength = text.stringLength;
  form.stringOrder = text.stringOrder;
  form.groupBits = text.groupBits;
  return modbus_address::FormatAddressText(form);
}

}  // namespace

AddressCheck CheckAddress(const CString& text, const DeviceContext& device, int& dataType, int& access) {
  CString upper = text;
  upper.MakeUpper();
  std::u16string written(static_cast<const WCHAR*>(upper), static_cast<std::size_t>(upper.GetLength()));
  if (written == kPortTag) return CheckPortTag(dataType, access);
  if (device.autoOutputCoils && IsShortCoilNumber(written)) written = u"0" + written;

  AddressCheck check;
  modbus_address::TextProblem problem{};
  const std::optional<AddressText> parsed = modbus_address::ParseAddressText(written, problem);
  if (!parsed) {
    check.code = problem == modbus_address::TextProblem::OutOfRange ? kAddressOutOfRange : kAddressSyntaxError;
    return check;
  }
  const AddressText& address = *parsed;
  if (address.writeOnly && device.kind != DeviceKind::Remote) {
    check.code = kAddressSyntaxError;
    return check;
  }
  // The address grammar admits area digits only.
  const TcpArea area = modbus::AreaOfDigit(address.area).value_or(TcpArea::HoldingRegisters);
  if (device.model == Model::Mailbox && area != TcpArea::HoldingRegisters) {
    check.code = kAddressNotSupportedByModel;
    return check;
  }
  if (dataType == DATATYPE_CHAR || dataType == DATATYPE_BYTE || dataType == DATATYPE_DATE ||
      (dataType == DATATYPE_STRING && address.suffix != Suffix::String)) {
    check.code = kAddressBadDataType;
    return check;
  }
  std::uint32_t start = address.address;
  if (device.settings.zeroBased) {
    if (start == 0) {
      check.code = kAddressOutOfRange;
      return check;
    }
    --start;
  }
  if (start > kLastAddress) {
    check.code = kAddressOutOfRange;
    return check;
  }
  if (address.suffix == Suffix::Array) {
    if (address.rows == 0 || address.columns == 0) {
      check.code = kAddressOutOfRange;
      return check;
    }
    check.isArray = true;
    check.rows = static_cast<WORD>(address.rows);
    check.columns = static_cast<WORD>(address.columns);
  }
  TagFields& fields = check.fields;
  fields.model = static_cast<std::uint8_t>(device.model);
  fields.tcp.area = area;
  fields.kind = device.kind;
  fields.tcp.address = static_cast<std::uint16_t>(start);
  const DeviceSettings& settings = device.settings;
  fields.writeOnly = address.writeOnly;
  fields.tcp.lowByteFirst = !settings.modbusByteOrder;
  fields.tcp.firstWordLow = settings.firstWordLow;
  fields.tcp.firstDwordLow = settings.firstDwordLow;
  fields.tcp.addressBaseOne = settings.zeroBased;
  fields.deviceWrites = device.kind == DeviceKind::Mailbox && settings.privileges == ClientPrivileges::DeviceWrites;
  Rules rules;
  rules.keyArea = address.area;
  check.code = IsRegisterMapModel(device.model) ? CheckMapArea(address, start, device, dataType, check, rules)
                                                : CheckArea(address, start, device, dataType, check, rules);
  if (check.code != kAddressValid) return check;
  check.keyArea = rules.keyArea;
  if (access == kAccessDriverChooses || (rules.quietlyReadOnly && access == kAccessReadWrite)) {
    access = rules.writable ? kAccessReadWrite : kAccessReadOnly;
  }
  if (access == kAccessReadWrite && !rules.writable) {
    check.code = kAddressReadOnly;
    return check;
  }
  check.normalForm = NormalForm(address);
  return check;
}

void PlaceInBlocks(const AddressCheck& check, DATATYPE dataType, const DeviceSettings& settings, int deviceNumber,
                   CScanTag& record) {
  const TagFields& fields = check.fields;
  SetTagFields(record, fields);
  record.addressType = fields.model;
  record.flags.isArray = check.isArray;
  record.arrayRows = check.rows;
  record.arrayColumns = check.columns;
  record.bitMask = fields.tcp.bitMask;
  if (fields.portTag) {
    // Served from the device's settings: never read in a block.
    kit::SetOwnRead(record, static_cast<int>(kit::RegisterValueBytes(dataType)));
    return;
  }
  const bool mapModel = IsRegisterMapModel(static_cast<Model>(fields.model));
  const kit::BlockArea area{.keyArea = check.keyArea,
                            .blockSize = BlockSizeOf(fields.tcp.area, settings),
                            .unitBytes = mapModel ? fields.valueBytes : 2u,
                            .bitAddressed = IsCoilArea(fields.tcp.area) && fields.groupBits == 0};
  kit::BlockSpot spot = kit::PlaceInArea(deviceNumber, area, fields.tcp.address);
  const bool writeOnly = fields.writeOnly;
  bool blockable = !check.isArray && !writeOnly;
  int dataSize = 0;
  if (fields.groupBits != 0) {
    // A coil group is read on its own, as many coils as it has.
    spot.offset = 0;
    dataSize = 2;
    blockable = false;
  } else if (area.bitAddressed) {
    dataSize = check.isArray ? check.rows * check.columns : 1;
  } else if (mapModel) {
    // One whole value per address.
    dataSize = fields.valueBytes;
    spot.blockUnits = std::min<std::uint32_t>(spot.blockUnits, kBlockBufferBytes);
  } else if (fields.stringBytes != 0) {
    dataSize = fields.stringBytes;
    blockable = blockable && settings.blockStrings;
  } else {
    const std::size_t bytes = fields.tcp.bitMask != 0 ? 2 : kit::RegisterValueBytes(dataType);
    dataSize = static_cast<int>(check.isArray ? bytes * check.rows * check.columns : bytes);
  }
  // A value that would cross its block's end is read on its own.
  kit::SetBlockFields(record, spot, area, dataSize, blockable);
}

}  // namespace nx::modbus_tcp
