/*
 * Turns the bytes a read brought into a tag's value, choosing the route from the tag's stored
 * Modbus fields. Coils branch off first by area, then Booleans, and the remaining types pass a
 * filter before the register decoder sees them. Both register routes share the word order held in
 * the fields, and a failed decode changes neither the value nor the fields.
 */
#include "drivers/honeywell_roc/hc900_common/decode.h"

#include "drivers/honeywell_roc/hc900_common/tag_options.h"
#include "drivers/kit/values/element_type.h"
#include "drivers/kit/values/register_values.h"
#include "drivers/protocols/common/word_order.h"
#include "drivers/vallib_3/scan/scan_tag.h"

namespace nx::hc900 {
namespace {

constexpr unsigned kCoilsPerByte = 8;
constexpr std::size_t kFloatBytes = 4;

bool IsRegisterType(DATATYPE type) {
  switch (type) {
    case DATATYPE_SHORT:
    case DATATYPE_WORD:
    case DATATYPE_LONG:
    case DATATYPE_DWORD:
    case DATATYPE_FLOAT:
    case DATATYPE_BCD:
    case DATATYPE_LBCD:
      return true;
    default:
      return false;
  }
}

bool DecodeBoolean(CScanTag& record, modbus::ModbusTcpFields& fields, std::span<const std::uint8_t> data) {
  const protocols::WordOrder order = modbus::TcpWordOrder(fields);
  if (Option(fields, TagOption::FloatBoolean)) {
    if (data.size() < kFloatBytes) return false;
    // NaN compares unequal to 0.0f and would read as true, so it is first turned into zero.
    record.value.SetBool(protocols::ZeroIfNotNormal(protocols::GetFloat(data.first<kFloatBytes>(), order)) != 0.0f);
    return true;
  }
  // A Boolean on a whole register is true for any bit set.
  const std::uint16_t mask = fields.bitMask != 0 ? fields.bitMask : 0xFFFF;
  if (!kit::DecodeRegisterBit(data, mask, order, record.value)) return false;
  // Cleared only after a successful decode, so data that are too short leave the next bit write
  // reading first.
  SetOption(fields, TagOption::ImageNotRead, false);
  return true;
}

}  // namespace

bool DecodeTagValue(CScanTag& record, std::span<const std::uint8_t> data, unsigned coilBit) {
  modbus::ModbusTcpFields& fields = modbus::TcpFieldsOf(record);
  if (modbus::IsCoilArea(fields.area)) {
    // Coil bit 10 gives 10 % 8 = 2, mask 0x04.
    return kit::DecodeCoil(data, static_cast<std::uint8_t>(1u << (coilBit % kCoilsPerByte)), record.value);
  }
  const DATATYPE type = kit::ElementType(record);
  if (type == DATATYPE_BOOLEAN) return DecodeBoolean(record, fields, data);
  if (!IsRegisterType(type)) return false;
  return kit::DecodeRegisterValue(type, data, modbus::TcpWordOrder(fields), record.value);
}

}  // namespace nx::hc900
