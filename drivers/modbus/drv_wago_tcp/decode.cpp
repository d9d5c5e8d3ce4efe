/*
 * Finds which kind of tag the record is and hands the bytes to the matching decoder. The tests run
 * in a fixed order and the first match decides, so a coil comes before a bit mask, and a bit mask
 * before the byte and scaled marks.
 */
#include "drivers/modbus/drv_wago_tcp/decode.h"

#include "drivers/kit/modbus_tcp/modbus_tcp_fields.h"
#include "drivers/kit/values/register_values.h"
#include "drivers/vallib_3/scan/scan_tag.h"

namespace nx::wago {

bool DecodeWagoValue(CScanTag& record, std::span<const std::uint8_t> data, unsigned coilBit) {
  modbus::ModbusTcpFields& fields = modbus::TcpFieldsOf(record);
  if (modbus::IsCoilArea(fields.area)) {
    return kit::DecodeCoil(data, static_cast<std::uint8_t>(1u << (coilBit % 8)), record.value);
  }
  // A coil can come in a single byte, so this test has to stand after the coil case.
  if (data.size() < 2) return false;
  if (fields.bitMask != 0) {
    // The register's contents are known now: a write of the bit needs no read first.
    fields.readBeforeBitWrite = false;
    return kit::DecodeRegisterBit(data, fields.bitMask, modbus::TcpWordOrder(fields), record.value);
  }
  if (fields.byteTag) {
    record.value.SetByte(fields.lowByte ? data[1] : data[0]);
    return true;
  }
  if (fields.scaledFloat) {
    // High byte first; the cast restores the sign: FF 9C becomes -100, which gives -10.0.
    const auto tenths = static_cast<std::int16_t>(data[0] << 8 | data[1]);
    record.value.SetFloat(static_cast<float>(tenths * 0.1));
    return true;
  }
  return kit::DecodeRegisterValue(static_cast<DATATYPE>(record.dataType), data, modbus::TcpWordOrder(fields),
                                  record.value);
}

}  // namespace nx::wago
