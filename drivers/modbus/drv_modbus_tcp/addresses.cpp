#include "drivers/modbus/drv_modbus_tcp/addresses.h"

#include <new>

#include "drivers/modbus/common/address_text.h"
#include "drivers/modbus/common/register_values.h"
#include "drivers/protocols/modbus/pdu.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/scan_tag.h"

namespace nx::modbus_tcp {
namespace {

using modbus_address::AddressText;
using modbus_address::Suffix;

constexpr std::uint32_t kLastAddress = 65535;
constexpr unsigned kRegisterBits = 16;

struct Rules {
  bool writable = false;        // read/write by default, write access allowed
  std::uint32_t blockLimit = 0; // array elements (coils) or registers at most
};

std::uint32_t BlockSizeOf(Area area, const DeviceSettings& settings) {
  switch (area) {
    case Area::OutputCoils: return settings.outputBlock;
    case Area::InputCoils: return settings.inputBlock;
    case Area::InputRegisters: return settings.internalBlock;
    case Area::HoldingRegisters: return settings.holdingBlock;
  }
  return 1;
}

bool IsRegisterType(int type) { return modbus_values::RegisterValueBytes(static_cast<DATATYPE>(type)) != 0; }

// Coils: Boolean, or a Boolean array within the block size.
int CheckCoils(const AddressText& text, std::uint32_t start, const DeviceSettings& settings, Area area,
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
int CheckRegisterValues(const AddressText& text, std::uint32_t start, const DeviceContext& device, Area area,
                        int& dataType, AddressCheck& check) {
  if (text.suffix != Suffix::None && text.suffix != Suffix::Array) return kAddressSyntaxError;
  if (dataType == DATATYPE_DEFAULT) dataType = DATATYPE_WORD;
  if (!IsRegisterType(dataType)) return kAddressBadDataType;
  if (device.model == Model::Mailbox && dataType == DATATYPE_DOUBLE) return kAddressBadDataType;
  const std::uint32_t registers = modbus_values::RegisterValueBytes(static_cast<DATATYPE>(dataType)) / 2;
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
  if (settings.modiconBitOrdering) bit = kRegisterBits - 1 - bit;
  check.fields.bitMask = static_cast<std::uint16_t>(1u << bit);
  return kAddressValid;
}

std::uint8_t HoldingWriteFunction(const AddressText& text, int dataType, const AddressCheck& check,
                                  const DeviceSettings& settings) {
  if (text.suffix == Suffix::Bit) {
    if (settings.holdingBitMaskWrites) return modbus::fc::kMaskWriteRegister;
    return settings.function06 ? modbus::fc::kWriteSingleRegister : modbus::fc::kWriteMultipleRegisters;
  }
  const bool singleRegister = !check.isArray && modbus_values::RegisterValueBytes(static_cast<DATATYPE>(dataType)) == 2;
  return singleRegister && settings.function06 ? modbus::fc::kWriteSingleRegister
                                               : modbus::fc::kWriteMultipleRegisters;
}

int CheckArea(const AddressText& text, std::uint32_t start, const DeviceContext& device, int& dataType,
              AddressCheck& check, Rules& rules) {
  const bool localSlave = device.kind == DeviceKind::LocalSlave;
  const DeviceSettings& settings = device.settings;
  TagFields& fields = check.fields;
  switch (fields.area) {
    case Area::OutputCoils:
      rules.writable = true;
      fields.readFunction = modbus::fc::kReadCoils;
      fields.writeFunction = settings.function05 && !check.isArray ? modbus::fc::kWriteSingleCoil
                                                                   : modbus::fc::kWriteMultipleCoils;
      return CheckCoils(text, start, settings, fields.area, dataType, check);
    case Area::InputCoils:
      if (text.writeOnly) return kAddressSyntaxError;
      rules.writable = localSlave;
      fields.readFunction = modbus::fc::kReadDiscreteInputs;
      return CheckCoils(text, start, settings, fields.area, dataType, check);
    case Area::InputRegisters:
      if (text.writeOnly) return kAddressSyntaxError;
      rules.writable = localSlave;
      fields.readFunction = modbus::fc::kReadInputRegisters;
      break;
    case Area::HoldingRegisters:
      rules.writable = device.model != Model::Mailbox || settings.privileges != ClientPrivileges::ReadOnly;
      fields.readFunction = modbus::fc::kReadHoldingRegisters;
      break;
  }
  const int code = text.suffix == Suffix::Bit ? CheckRegisterBit(text, settings, dataType, check)
                                              : CheckRegisterValues(text, start, device, fields.area, dataType, check);
  if (code == kAddressValid && fields.area == Area::HoldingRegisters) {
    fields.writeFunction = HoldingWriteFunction(text, dataType, check, settings);
  }
  return code;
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
  return modbus_address::FormatAddressText(form);
}

}  // namespace

AddressCheck CheckAddress(const CString& text, const DeviceContext& device, int& dataType, int& access) {
  AddressCheck check;
  if (IsRegisterMapModel(device.model)) {
    // The register map models are not served by this build.
    check.code = kAddressModelNotServed;
    return check;
  }
  CString upper = text;
  upper.MakeUpper();
  modbus_address::TextProblem problem{};
  const std::optional<AddressText> parsed =
      modbus_address::ParseAddressText(std::u16string_view(static_cast<const WCHAR*>(upper), upper.GetLength()), problem);
  if (!parsed) {
    check.code = problem == modbus_address::TextProblem::OutOfRange ? kAddressOutOfRange : kAddressSyntaxError;
    return check;
  }
  const AddressText& address = *parsed;
  if (address.suffix == Suffix::String || address.suffix == Suffix::CoilGroup) {
    check.code = kAddressSyntaxError;  // strings and coil groups are not served by this build
    return check;
  }
  if (address.writeOnly && device.kind != DeviceKind::Remote) {
    check.code = kAddressSyntaxError;
    return check;
  }
  if (device.model == Model::Mailbox && address.area != static_cast<std::uint8_t>(Area::HoldingRegisters)) {
    check.code = kAddressNotSupportedByModel;
    return check;
  }
  if (dataType == DATATYPE_CHAR || dataType == DATATYPE_BYTE || dataType == DATATYPE_DATE ||
      dataType == DATATYPE_STRING) {
    check.code = kAddressBadDataType;
    return check;
  }
  std::uint32_t start = address.address;
  if (device.settings.zeroBasedAddressing) {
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
  fields.area = static_cast<Area>(address.area);
  fields.kind = device.kind;
  fields.start = static_cast<std::uint16_t>(start);
  const DeviceSettings& settings = device.settings;
  fields.options = static_cast<std::uint16_t>((address.writeOnly ? option::kWriteOnly : 0) |
                                              (settings.modbusByteOrder ? option::kHighByteFirst : 0) |
                                              (settings.firstWordLow ? option::kFirstWordLow : 0) |
                                              (settings.firstDwordLow ? option::kFirstDwordLow : 0) |
                                              (settings.zeroBasedAddressing ? option::kZeroBased : 0) |
                                              option::kReportErrors);
  Rules rules;
  check.code = CheckArea(address, start, device, dataType, check, rules);
  if (check.code != kAddressValid) return check;
  if (access == kAccessDriverChooses) access = rules.writable ? kAccessReadWrite : kAccessReadOnly;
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
  new (record.driverArea) TagFields(fields);
  record.addressType = fields.model;
  record.flags.isArray = check.isArray;
  record.arrayRows = check.rows;
  record.arrayColumns = check.columns;
  record.bitMask = fields.bitMask;
  const bool coils = IsCoilArea(fields.area);
  const std::uint32_t blockSize = BlockSizeOf(fields.area, settings);
  const std::uint32_t blockStart = fields.start - fields.start % blockSize;
  record.blockKey1 = (static_cast<DWORD>(deviceNumber) * 8 + static_cast<DWORD>(fields.area)) * 65536 + blockStart;
  record.blockKey2 = 0;
  const bool writeOnly = (fields.options & option::kWriteOnly) != 0;
  if (coils) {
    record.flags.bitAddressed = true;
    record.dataSize = check.isArray ? check.rows * check.columns : 1;
    record.offset = static_cast<int>(fields.start - blockStart);
  } else {
    const std::size_t bytes = fields.bitMask != 0 ? 2 : modbus_values::RegisterValueBytes(dataType);
    record.dataSize = static_cast<int>(check.isArray ? bytes * check.rows * check.columns : bytes);
    record.offset = static_cast<int>((fields.start - blockStart) * 2);
  }
  // Arrays are read on their own; a value that would cross its block's end too.
  const std::uint32_t unitsInBlock = coils ? blockSize : blockSize * 2;
  const bool fits = static_cast<std::uint32_t>(record.offset + record.dataSize) <= unitsInBlock;
  record.flags.blockable = !check.isArray && !writeOnly && fits;
}

}  // namespace nx::modbus_tcp
