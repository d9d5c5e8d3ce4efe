#include "drivers/honeywell_roc/hw_udc_ser/decode.h"

#include <algorithm>

#include "drivers/honeywell_roc/hw_udc_ser/tag_fields.h"
#include "drivers/kit/blocks/tag_data_store.h"
#include "drivers/kit/values/element_type.h"
#include "drivers/kit/values/register_values.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::udc_ser {
namespace {

constexpr unsigned kBitsPerByte = 8;

}  // namespace

bool DecodeValue(CScanTag& record, std::span<const BYTE> data, unsigned coilBit) {
  const UdcSerFields& f = FieldsOf(record);
  const DATATYPE type = kit::ElementType(record);
  if (IsCoilArea(f.area)) {
    return kit::DecodeCoil(data, static_cast<std::uint8_t>(1u << (coilBit % kBitsPerByte)), record.value);
  }
  if (type == DATATYPE_BOOLEAN) {
    return f.bitMask != 0 && kit::DecodeRegisterBit(data, f.bitMask, OrderOf(f), record.value);
  }
  // Date, among others, has no conversion here (the address check refuses it).
  return kit::RegisterValueBytes(type) != 0 && kit::DecodeRegisterValue(type, data, OrderOf(f), record.value);
}

bool DecodeMember(CScanTag& record) {
  const auto* data = static_cast<const BYTE*>(FwGetTagData(&record));
  if (data == nullptr || record.dataSize <= 0 || record.flags.isArray) return false;
  const std::size_t size = record.flags.bitAddressed ? 1 : static_cast<std::size_t>(record.dataSize);
  return DecodeValue(record, {data, size}, static_cast<unsigned>(std::max(record.offset, 0)));
}

bool StoreBlockData(CScanTag& record, std::span<const BYTE> data) {
  const UdcSerFields& f = FieldsOf(record);
  if (!IsCoilArea(f.area)) return kit::StoreTagBytes(record, data);
  return kit::StoreTagBits(record, data, static_cast<std::size_t>(std::max(record.offset, 0)) % kBitsPerByte,
                           f.coilCount);
}

bool StoreArrayData(CScanTag& record, std::span<const BYTE> data) {
  auto* elements = static_cast<BYTE*>(FwGetTagData(&record));
  if (elements == nullptr) return false;
  const std::size_t count = std::size_t{record.arrayRows} * record.arrayColumns;
  return kit::DecodeArray(kit::ElementType(record), data, OrderOf(FieldsOf(record)), count,
                          {elements, record.value.GetDataSize()});
}

}  // namespace nx::udc_ser
