#include "drivers/modbus/drv_modbus_tcp/request_pdu.h"

#include <array>
#include <vector>

#include "drivers/kit/blocks/block_placement.h"
#include "drivers/kit/values/element_type.h"
#include "drivers/kit/values/register_values.h"
#include "drivers/modbus/drv_modbus_tcp/decode.h"
#include "drivers/modbus/drv_modbus_tcp/tag_fields.h"
#include "drivers/protocols/common/register_text.h"
#include "drivers/vallib_3/scan_tag.h"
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
  return modbus::WriteMultipleCoils(fields.start, coils);
}

std::optional<modbus::Request> WriteString(const CScanTag& record, const TagFields& fields) {
  CString text;
  CVariantValue::ValueToText(record.writeValue, text);
  const std::string narrow = text::Utf16ToAnsi(std::u16string_view(text, static_cast<std::size_t>(text.GetLength())));
  return modbus::WriteRegisters(kWriteMultipleRegisters, fields.start,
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
                                        static_cast<std::uint8_t>(fields.start >> 8),
                                        static_cast<std::uint8_t>(fields.start),
                                        value[0],
                                        value[1],
                                        value[2],
                                        value[3]};
  return modbus::Request(pdu, modbus::Expectation{.shape = modbus::ReplyShape::Echo, .echoLength = pdu.size() - 1});
}

std::optional<modbus::Request> WriteRegisterValues(CScanTag& record, const TagFields& fields) {
  const DATATYPE type = nx::kit::ElementType(record);
  const modbus::WordOrder order = OrderOf(record);
  std::vector<std::uint8_t> wire(kit::RegisterValueBytes(type) * ElementCount(record));
  if (wire.empty()) return std::nullopt;
  if (record.flags.isArray) {
    CVariantValue& value = record.writeValue;
    const auto* elements = static_cast<const BYTE*>(value.GetDataPtr());
    if (elements == nullptr ||
        !kit::EncodeRegisterArray(type, {elements, value.GetDataSize()}, ElementCount(record), order, wire)) {
      return std::nullopt;
    }
  } else if (!kit::EncodeRegisterValue(type, record.writeValue, order, wire)) {
    return std::nullopt;
  }
  if (fields.writeFunction == kWriteSingleRegister && wire.size() == 2) {
    // Function 6 carries the two bytes as they are: its value field goes high byte first.
    return modbus::WriteSingleRegister(fields.start, static_cast<std::uint16_t>(wire[0] << 8 | wire[1]));
  }
  if (fields.writeFunction == kWriteSingleRegister && wire.size() == 4) return WriteSingleFloat(fields, wire);
  return modbus::WriteRegisters(fields.writeFunction, fields.start, wire, QuantityUnitBytes(fields));
}

// A register's value as the wire carries it, high byte first, for the single-register fields.
std::uint16_t OnWire(std::uint16_t registerValue, modbus::WordOrder order) {
  std::array<std::uint8_t, 2> wire{};
  modbus::PutU16(registerValue, order, wire);
  return static_cast<std::uint16_t>(wire[0] << 8 | wire[1]);
}

std::optional<modbus::Request> WriteRegisterBit(const CScanTag& record, const TagFields& fields,
                                                std::optional<std::uint16_t> currentRegister) {
  const modbus::WordOrder order = OrderOf(record);
  const bool on = record.writeValue.GetBool();
  if (fields.writeFunction == kMaskWriteRegister) {
    return modbus::MaskWriteRegister(fields.start, OnWire(static_cast<std::uint16_t>(~fields.bitMask), order),
                                     OnWire(on ? fields.bitMask : 0, order));
  }
  if (!currentRegister) return std::nullopt;
  const auto updated =
      static_cast<std::uint16_t>(on ? *currentRegister | fields.bitMask : *currentRegister & ~fields.bitMask);
  std::array<std::uint8_t, 2> wire{};
  modbus::PutU16(updated, order, wire);
  if (fields.writeFunction == kWriteSingleRegister) {
    return modbus::WriteSingleRegister(fields.start, static_cast<std::uint16_t>(wire[0] << 8 | wire[1]));
  }
  return modbus::WriteRegisters(kWriteMultipleRegisters, fields.start, wire);
}

}  // namespace

std::optional<modbus::Request> BuildReadRequest(CScanTag& record) {
  TagFields& fields = FieldsOf(record);
  const bool coils = IsCoilArea(fields.area);
  if (fields.groupBits != 0) {
    fields.bitCount = fields.groupBits;
    fields.expectedBytes = static_cast<std::uint16_t>(modbus::PackedBitBytes(fields.groupBits));
    return modbus::ReadBits(fields.readFunction, fields.start, fields.groupBits);
  }
  if (IsRegisterMapModel(static_cast<Model>(fields.model))) {
    // Quantities count the map's values, not 16-bit registers.
    const std::uint32_t start =
        record.flags.blockRecord
            ? BlockStart(record.blockKey1) + static_cast<std::uint32_t>(record.offset) / fields.valueBytes
            : fields.start;
    fields.expectedBytes = static_cast<std::uint16_t>(record.dataSize);
    return modbus::ReadRegisters(fields.readFunction, static_cast<std::uint16_t>(start),
                                 static_cast<std::uint16_t>(record.dataSize / fields.valueBytes), fields.valueBytes);
  }
  const kit::ReadSpan span = kit::ReadSpanOf(record, fields.start, coils);
  fields.expectedBytes = span.dataBytes;
  if (coils) {
    fields.bitCount = span.count;
    return modbus::ReadBits(fields.readFunction, span.start, span.count);
  }
  return modbus::ReadRegisters(fields.readFunction, span.start, span.count);
}

bool NeedsReadModifyWrite(const CScanTag& record) {
  const TagFields& fields = FieldsOf(record);
  return fields.area == Area::HoldingRegisters && fields.bitMask != 0 && fields.writeFunction != kMaskWriteRegister;
}

std::optional<modbus::Request> BuildWriteRequest(CScanTag& record, std::optional<std::uint16_t> currentRegister) {
  const TagFields& fields = FieldsOf(record);
  switch (fields.writeFunction) {
    case kWriteSingleCoil:
      return modbus::WriteSingleCoil(fields.start, record.writeValue.GetBool());
    case kWriteMultipleCoils:
      return fields.groupBits != 0 ? WriteCoilGroup(record, fields) : WriteCoils(record, fields.start);
    default:
      break;
  }
  if (fields.stringBytes != 0) return WriteString(record, fields);
  if (fields.bitMask != 0) return WriteRegisterBit(record, fields, currentRegister);
  return WriteRegisterValues(record, fields);
}

}  // namespace nx::modbus_tcp
