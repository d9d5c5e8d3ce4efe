#include "drivers/modbus/drv_modbus_tcp/request_pdu.h"

#include <array>
#include <vector>

#include "drivers/kit/modbus_tcp/modbus_tcp_request.h"
#include "drivers/modbus/drv_modbus_tcp/tag_fields.h"
#include "drivers/protocols/common/register_text.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/variant_value.h"
#include "platform/text/ansi.h"

namespace nx::modbus_tcp {
namespace {

using modbus::fc::kMaskWriteRegister;
using modbus::fc::kWriteMultipleCoils;
using modbus::fc::kWriteMultipleRegisters;
using modbus::fc::kWriteSingleCoil;
using modbus::fc::kWriteSingleRegister;

std::size_t ElementCount(const CScanTag& record) {
  return record.flags.isArray ? std::size_t{record.arrayRows} * record.arrayColumns : 1;
}

std::optional<modbus::Request> WriteCoils(CScanTag& record, std::uint16_t start) {
  std::vector<std::uint8_t> coils(ElementCount(record));
  if (record.flags.isArray) {
    const auto* elements = static_cast<const std::uint16_t*>(record.writeValue.GetDataPtr());
    if (elements == nullptr || record.writeValue.GetDataSize() < coils.size() * sizeof(std::uint16_t))
      return std::nullopt;
    for (std::size_t i = 0; i < coils.size(); ++i) coils[i] = elements[i] != 0 ? 1 : 0;
  } else {
    coils[0] = record.writeValue.GetBool() ? 1 : 0;
  }
  return modbus::WriteMultipleCoils(start, coils);
}

// Coil groups: the group's coils from the value's low bits.
std::optional<modbus::Request> WriteCoilGroup(const CScanTag& record, const TagFields& fields) {
  const auto value = static_cast<std::uint32_t>(record.writeValue.GetDouble());
  std::vector<std::uint8_t> coils(fields.groupBits);
  for (std::size_t i = 0; i < coils.size(); ++i) coils[i] = (value >> i & 1) != 0 ? 1 : 0;
  return modbus::WriteMultipleCoils(fields.tcp.address, coils);
}

std::optional<modbus::Request> WriteString(const CScanTag& record, const TagFields& fields) {
  CString text;
  CVariantValue::ValueToText(record.writeValue, text);
  const std::string narrow = text::Utf16ToAnsi(std::u16string_view(text, static_cast<std::size_t>(text.GetLength())));
  return modbus::WriteRegisters(kWriteMultipleRegisters, fields.tcp.address,
                                protocols::TextToRegisters(narrow, fields.stringBytes, fields.stringLowFirst));
}

// The bytes one quantity unit of a multiple-register write counts: the register map models
// count their values (Roxar RFM floats and Fluenta FGM doubles), the others 16-bit registers.
std::size_t QuantityUnitBytes(const TagFields& fields) {
  const auto model = static_cast<Model>(fields.model);
  if (model == Model::RoxarRfm || (model == Model::FluentaFgm && fields.valueBytes == 8)) return fields.valueBytes;
  return modbus::kRegisterBytes;
}

// Fluenta FGM takes a float with function 6: function, address and the four value bytes.
modbus::Request WriteSingleFloat(const TagFields& fields, std::span<const std::uint8_t> value) {
  const std::array<std::uint8_t, 7> pdu{kWriteSingleRegister,
                                        static_cast<std::uint8_t>(fields.tcp.address >> 8),
                                        static_cast<std::uint8_t>(fields.tcp.address),
                                        value[0],
                                        value[1],
                                        value[2],
                                        value[3]};
  return modbus::Request(pdu, modbus::Expectation{.shape = modbus::ReplyShape::Echo, .echoLength = pdu.size() - 1});
}

std::optional<modbus::Request> WriteRegisterValues(CScanTag& record, const TagFields& fields) {
  std::uint8_t buffer[modbus::kMaxWriteDataBytes];
  const std::optional<std::size_t> bytes = modbus::EncodeTcpValue(record, buffer);
  if (!bytes) return std::nullopt;
  const std::span<const std::uint8_t> wire = std::span(buffer).first(*bytes);
  if (fields.tcp.writeFunction == kWriteSingleRegister && wire.size() == 2) {
    // Function 6 carries the two bytes as they are: its value field goes high byte first.
    return modbus::WriteSingleRegister(fields.tcp.address, static_cast<std::uint16_t>(wire[0] << 8 | wire[1]));
  }
  if (fields.tcp.writeFunction == kWriteSingleRegister && wire.size() == 4) return WriteSingleFloat(fields, wire);
  return modbus::WriteRegisters(fields.tcp.writeFunction, fields.tcp.address, wire, QuantityUnitBytes(fields));
}

}  // namespace

std::optional<modbus::Request> BuildReadRequest(CScanTag& record) {
  TagFields& fields = FieldsOf(record);
  modbus::ModbusTcpFields& tcp = fields.tcp;
  if (fields.groupBits != 0) {
    tcp.start = tcp.address;
    tcp.count = fields.groupBits;
    tcp.expectedBytes = static_cast<std::uint16_t>(modbus::PackedBitBytes(fields.groupBits));
    return modbus::ReadBits(tcp.readFunction, tcp.start, tcp.count);
  }
  if (IsRegisterMapModel(static_cast<Model>(fields.model))) {
    // Quantities count the map's values, not 16-bit registers.
    const std::uint32_t start =
        record.flags.blockRecord
            ? BlockStart(record.blockKey1) + static_cast<std::uint32_t>(record.offset) / fields.valueBytes
            : tcp.address;
    tcp.start = static_cast<std::uint16_t>(start);
    tcp.count = static_cast<std::uint16_t>(record.dataSize / fields.valueBytes);
    tcp.expectedBytes = static_cast<std::uint16_t>(record.dataSize);
    return modbus::ReadRegisters(tcp.readFunction, tcp.start, tcp.count, fields.valueBytes);
  }
  return modbus::BuildTcpRead(record, modbus::PrepareTcpRead(record));
}

std::optional<modbus::Request> BuildWriteRequest(CScanTag& record, std::optional<std::uint16_t> currentRegister) {
  const TagFields& fields = FieldsOf(record);
  switch (fields.tcp.writeFunction) {
    case kWriteSingleCoil:
      return modbus::WriteSingleCoil(fields.tcp.address, record.writeValue.GetBool());
    case kWriteMultipleCoils:
      return fields.groupBits != 0 ? WriteCoilGroup(record, fields) : WriteCoils(record, fields.tcp.address);
    default:
      break;
  }
  if (fields.stringBytes != 0) return WriteString(record, fields);
  if (fields.tcp.bitMask == 0) return WriteRegisterValues(record, fields);
  // A bit written as the whole register needs what the register holds.
  if (fields.tcp.writeFunction != kMaskWriteRegister && !currentRegister) return std::nullopt;
  return modbus::BuildTcpWrite(record, currentRegister.value_or(0));
}

}  // namespace nx::modbus_tcp
