#include "drivers/modbus/drv_modbus_tcp/decode.h"

#include "drivers/kit/values/element_type.h"
#include "drivers/kit/values/register_values.h"
#include "drivers/modbus/drv_modbus_tcp/tag_fields.h"
#include "drivers/protocols/common/bits.h"
#include "drivers/protocols/common/register_text.h"
#include "drivers/protocols/common/word_order.h"
#include "drivers/protocols/modbus/pdu.h"
#include "drivers/vallib_3/scan_tag.h"

namespace nx::modbus_tcp {
namespace {

// A scalar value from the start of `wire`, by the tag's area and type.
bool DecodeScalar(CScanTag& record, std::span<const std::uint8_t> wire, unsigned coilBit) {
  const TagFields& fields = FieldsOf(record);
  if (fields.groupBits != 0) return kit::DecodeCoilGroup(wire, 0, fields.groupBits, record.value);
  if (fields.stringBytes != 0) {
    record.value.SetStringA(protocols::TextFromRegisters(wire, fields.stringBytes, fields.stringLowFirst).c_str());
    return true;
  }
  if (IsCoilArea(fields.area)) {
    return kit::DecodeCoil(wire, static_cast<std::uint8_t>(1u << coilBit), record.value);
  }
  if (fields.bitMask != 0) return kit::DecodeRegisterBit(wire, fields.bitMask, OrderOf(record), record.value);
  return kit::DecodeRegisterValue(kit::ElementType(record), wire, OrderOf(record), record.value);
}

}  // namespace

modbus::WordOrder OrderOf(const CScanTag& record) {
  return protocols::WordOrderFromBits(FieldsOf(record).options, {.highByteFirst = option::kHighByteFirst,
                                                                 .lowWordFirst = option::kFirstWordLow,
                                                                 .lowDwordFirst = option::kFirstDwordLow});
}

bool StoreReadData(CScanTag& record, std::span<const std::uint8_t> data, BYTE* storage) {
  const TagFields& fields = FieldsOf(record);
  const bool coils = IsCoilArea(fields.area);
  if (record.flags.isArray) {
    BYTE* elements = storage;
    if (elements == nullptr) return false;
    const std::size_t count = std::size_t{record.arrayRows} * record.arrayColumns;
    return kit::DecodeArray(kit::ElementType(record), data, OrderOf(record), count,
                            {elements, record.value.GetDataSize()});
  }
  if (!record.flags.blockRecord) return DecodeScalar(record, data, 0);
  BYTE* buffer = storage;
  if (buffer == nullptr) return false;
  if (coils) {
    if (data.size() < protocols::PackedBitBytes(fields.bitCount)) return false;
    const std::size_t firstBit = static_cast<std::size_t>(record.offset % 8);
    protocols::CopyPackedBits(data, fields.bitCount, {buffer, protocols::PackedBitBytes(firstBit + fields.bitCount)},
                              firstBit);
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
