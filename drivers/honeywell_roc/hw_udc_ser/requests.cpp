#include "drivers/honeywell_roc/hw_udc_ser/requests.h"

#include <array>
#include <vector>

#include "drivers/honeywell_roc/hw_udc_ser/tag_fields.h"
#include "drivers/kit/blocks/bit_write.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/kit/values/element_type.h"
#include "drivers/kit/values/register_values.h"
#include "drivers/protocols/modbus/group_functions.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/variant_value.h"

namespace nx::udc_ser {
namespace {

namespace fc = nx::modbus::fc;
namespace groups = nx::modbus::groups;

constexpr std::size_t kRegisterBytes = 2;
constexpr std::size_t kFloatBytes = 4;

// Written replies are not compared with the request: only their function code and length count.
std::optional<Request> LooseEcho(std::optional<Request> request) {
  if (request) request->expect.compareEcho = false;
  return request;
}

std::optional<Request> GroupRead(CScanTag& record, UdcSerFields& f) {
  const bool floats = IsFloatGroup(f.area);
  const kit::ReadSpan span = kit::ReadSpanOf(record, f.address, false, floats ? kFloatBytes : kRegisterBytes);
  const auto words = static_cast<std::uint16_t>(record.dataSize / 2);
  if (span.start > 0xFF) return std::nullopt;
  return groups::ReadGroup(floats ? groups::ValueKind::Float : groups::ValueKind::Integer, GroupOf(f.area),
                           static_cast<std::uint8_t>(span.start), words);
}

std::optional<Request> GroupWrite(const CScanTag& record, const UdcSerFields& f) {
  const bool floats = IsFloatGroup(f.area);
  const auto type = static_cast<DATATYPE>(record.dataType);
  const bool fits =
      floats ? type == DATATYPE_FLOAT : type == DATATYPE_SHORT || type == DATATYPE_WORD || type == DATATYPE_BCD;
  if (!fits || f.address > 0xFF) return std::nullopt;
  std::array<std::uint8_t, kFloatBytes> wire{};
  const std::size_t size = floats ? kFloatBytes : kRegisterBytes;
  if (!kit::EncodeRegisterValue(type, record.writeValue, OrderOf(f), std::span(wire).first(size))) return std::nullopt;
  return groups::WriteGroup(floats ? groups::ValueKind::Float : groups::ValueKind::Integer, GroupOf(f.area),
                            static_cast<std::uint8_t>(f.address), std::span(wire).first(size));
}

std::optional<Request> RegisterWrite(CScanTag& record, const UdcSerFields& f) {
  const DATATYPE type = kit::ElementType(record);
  const std::size_t count = record.flags.isArray ? std::size_t{record.arrayRows} * record.arrayColumns : 1;
  const std::size_t bytes = kit::RegisterValueBytes(type) * count;
  if (bytes == 0 || bytes > nx::modbus::kMaxWriteDataBytes) return std::nullopt;
  std::vector<std::uint8_t> wire(bytes);
  if (record.flags.isArray) {
    const auto* elements = static_cast<const BYTE*>(record.writeValue.GetDataPtr());
    if (elements == nullptr ||
        !kit::EncodeRegisterArray(type, {elements, record.writeValue.GetDataSize()}, count, OrderOf(f), wire)) {
      return std::nullopt;
    }
  } else if (!kit::EncodeRegisterValue(type, record.writeValue, OrderOf(f), wire)) {
    return std::nullopt;
  }
  if (f.writeFunction == fc::kWriteSingleRegister && bytes == kRegisterBytes) {
    return nx::modbus::WriteSingleRegister(f.address, static_cast<std::uint16_t>(wire[0] << 8 | wire[1]));
  }
  if (f.writeFunction != fc::kWriteMultipleRegisters) return std::nullopt;
  return nx::modbus::WriteRegisters(fc::kWriteMultipleRegisters, f.address, wire);
}

}  // namespace

std::optional<Request> BuildReadRequest(CScanTag& record) {
  UdcSerFields& f = FieldsOf(record);
  std::optional<Request> request;
  if (IsGroupArea(f.area)) {
    request = GroupRead(record, f);
  } else if (IsCoilArea(f.area)) {
    const kit::ReadSpan span = kit::ReadSpanOf(record, f.address, true);
    f.coilStart = span.start;
    f.coilCount = span.count;
    request = nx::modbus::ReadBits(f.readFunction, span.start, span.count);
  } else {
    const kit::ReadSpan span = kit::ReadSpanOf(record, f.address, false);
    request = nx::modbus::ReadRegisters(f.readFunction, span.start, span.count);
  }
  f.expectedBytes = request ? static_cast<std::uint16_t>(request->expect.byteCount) : 0;
  return request;
}

std::optional<Request> BuildBitRead(const CScanTag& record) {
  const UdcSerFields& f = FieldsOf(record);
  return nx::modbus::ReadRegisters(f.readFunction, f.address, 1);
}

std::optional<Request> BuildWriteRequest(CScanTag& record, std::optional<std::uint16_t> registerValue) {
  const UdcSerFields& f = FieldsOf(record);
  if (f.writeFunction == 0) return std::nullopt;
  if (IsGroupArea(f.area)) return LooseEcho(GroupWrite(record, f));
  if (record.dataType == DATATYPE_BOOLEAN && !record.flags.isArray) {
    const bool on = record.writeValue.GetBool();
    if (f.writeFunction == fc::kWriteSingleCoil) return LooseEcho(nx::modbus::WriteSingleCoil(f.address, on));
    if (!f.readBeforeWrite || !registerValue) return std::nullopt;
    return LooseEcho(nx::modbus::WriteSingleRegister(f.address, kit::WithBit(*registerValue, f.bitMask, on)));
  }
  return LooseEcho(RegisterWrite(record, f));
}

}  // namespace nx::udc_ser
