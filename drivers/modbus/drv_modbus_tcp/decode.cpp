#include "drivers/modbus/drv_modbus_tcp/decode.h"

#include "drivers/modbus/common/register_strings.h"
#include "drivers/modbus/common/register_values.h"
#include "drivers/modbus/drv_modbus_tcp/tag_fields.h"
#include "drivers/protocols/modbus/pdu.h"
#include "drivers/vallib_3/scan_tag.h"

namespace nx::modbus_tcp {
namespace {

DATATYPE BaseType(const CScanTag& record) {
  const int type = record.dataType;
  return static_cast<DATATYPE>(record.flags.isArray && type >= DATATYPE_STRING_ARRAY ? type - DATATYPE_STRING_ARRAY
                                                                                     : type);
}

// A scalar value from the start of `wire`, by the tag's area and type.
bool DecodeScalar(CScanTag& record, std::span<const std::uint8_t> wire, unsigned coilBit) {
  const TagFields& fields = FieldsOf(record);
  if (fields.groupBits != 0) return modbus_values::DecodeCoilGroup(wire, 0, fields.groupBits, record.value);
  if (fields.stringBytes != 0) {
    record.value.SetStringA(modbus_values::TextFromRegisters(wire, fields.stringBytes, fields.stringLowFirst).c_str());
    return true;
  }
  if (IsCoilArea(fields.area)) {
    return modbus_values::DecodeCoil(wire, static_cast<std::uint8_t>(1u << coilBit), record.value);
  }
  if (fields.bitMask != 0) return modbus_values::DecodeRegisterBit(wire, fields.bitMask, OrderOf(record), record.value);
  return modbus_values::DecodeRegisterValue(BaseType(record), wire, OrderOf(record), record.value);
}

// Coils packed from bit 0 of `data` go to the bits from `firstBit` of `buffer`.
void PlaceCoils(std::span<const std::uint8_t> data, std::size_t count, std::uint8_t* buffer, unsigned firstBit) {
  for (std::size_t i = 0; i < count; ++i) {
    const bool on = (data[i / 8] >> (i % 8) & 1) != 0;
    const std::size_t bit = firstBit + i;
    const auto mask = static_cast<std::uint8_t>(1u << (bit % 8));
    buffer[bit / 8] = static_cast<std::uint8_t>(on ? buffer[bit / 8] | mask : buffer[bit / 8] & ~mask);
  }
}

}  // namespace

modbus::WordOrder OrderOf(const CScanTag& record) {
  const std::uint16_t options = FieldsOf(record).options;
  return {.highByteFirst = (options & option::kHighByteFirst) != 0,
          .lowWordFirst = (options & option::kFirstWordLow) != 0,
          .lowDwordFirst = (options & option::kFirstDwordLow) != 0};
}

bool StoreReadData(CScanTag& record, std::span<const std::uint8_t> data, BYTE* storage) {
  const TagFields& fields = FieldsOf(record);
  const bool coils = IsCoilArea(fields.area);
  if (record.flags.isArray) {
    BYTE* elements = storage;
    if (elements == nullptr) return false;
    const std::size_t count = std::size_t{record.arrayRows} * record.arrayColumns;
    return modbus_values::DecodeArray(BaseType(record), data, OrderOf(record), count,
                                      {elements, record.value.GetDataSize()});
  }
  if (!record.flags.blockRecord) return DecodeScalar(record, data, 0);
  BYTE* buffer = storage;
  if (buffer == nullptr) return false;
  if (coils) {
    if (data.size() < modbus::PackedBitBytes(fields.bitCount)) return false;
    PlaceCoils(data, fields.bitCount, buffer, static_cast<unsigned>(record.offset % 8));
    return true;
  }
  if (data.size() < static_cast<std::size_t>(record.dataSize)) return false;
  std::copy(data.begin(), data.begin() + record.dataSize, buffer);
  return true;
}

void DecodeTagValue(CScanTag& record, const BYTE* data) {
  if (data == nullptr) return;
  const bool coils = IsCoilArea(FieldsOf(record).area);
  const std::size_t bytes = coils ? 1 : static_cast<std::size_t>(record.dataSize);
  DecodeScalar(record, {data, bytes}, coils ? static_cast<unsigned>(record.offset % 8) : 0);
}

}  // namespace nx::modbus_tcp
