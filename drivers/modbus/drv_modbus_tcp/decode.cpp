#include "drivers/modbus/drv_modbus_tcp/decode.h"

#include "drivers/kit/modbus_tcp/modbus_tcp_read_data.h"
#include "drivers/kit/values/element_type.h"
#include "drivers/kit/values/register_values.h"
#include "drivers/modbus/drv_modbus_tcp/tag_fields.h"
#include "drivers/protocols/common/register_text.h"
#include "drivers/vallib_3/scan/scan_tag.h"

namespace nx::modbus_tcp {

modbus::WordOrder OrderOf(const CScanTag& record) { return modbus::TcpWordOrder(FieldsOf(record).tcp); }

bool DecodeValue(CScanTag& record, std::span<const std::uint8_t> wire, unsigned coilBit) {
  const TagFields& fields = FieldsOf(record);
  if (fields.groupBits != 0) return kit::DecodeCoilGroup(wire, 0, fields.groupBits, record.value);
  if (fields.stringBytes != 0) {
    record.value.SetStringA(protocols::TextFromRegisters(wire, fields.stringBytes, fields.stringLowFirst).c_str());
    return true;
  }
  if (modbus::IsCoilArea(fields.tcp.area)) {
    return kit::DecodeCoil(wire, static_cast<std::uint8_t>(1u << coilBit), record.value);
  }
  if (fields.tcp.bitMask != 0) return kit::DecodeRegisterBit(wire, fields.tcp.bitMask, OrderOf(record), record.value);
  return kit::DecodeRegisterValue(kit::ElementType(record), wire, OrderOf(record), record.value);
}

bool StoreReadData(CScanTag& record, std::span<const std::uint8_t> data, BYTE* storage) {
  if (record.flags.isArray || record.flags.blockRecord) return modbus::StoreArrayOrBlock(record, data, storage);
  return DecodeValue(record, data, 0);
}

}  // namespace nx::modbus_tcp
