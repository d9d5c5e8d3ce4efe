#include "drivers/modbus/common/mbplus/tag_data.h"

#include "drivers/modbus/common/mbplus/address_checks.h"
#include "drivers/vallib_3/variant_value.h"

namespace nx::mbplus {

using address::SwapBytes;
using nx::kit::WordOrder;

bool DecodeGlobalData(std::span<const BYTE> data, int type, std::uint16_t word, const WordOrder& order,
                      std::optional<std::uint16_t> bitMask, CVariantValue& value) {
  if (data.size() < 2) return false;
  const unsigned count = data[0] | (data[1] << 8);
  const bool bit = bitMask.has_value() && type == DATATYPE_BOOLEAN;
  const std::size_t words = bit ? 1 : nx::kit::RegisterValueBytes(static_cast<DATATYPE>(type)) / 2;
  if (words == 0 || count < word + words) return false;
  const std::size_t at = 2 * (std::size_t{word} + 1);
  if (data.size() < at + 2 * words) return false;
  const std::span<const BYTE> wire = data.subspan(at);
  if (bit) return nx::kit::DecodeRegisterBit(wire, *bitMask, order, value);
  return nx::kit::DecodeRegisterValue(static_cast<DATATYPE>(type), wire, order, value);
}

bool DecodeTagBit(const TagBit& bit, std::span<const BYTE> data, CVariantValue& value) {
  if (bit.coil) return nx::kit::DecodeCoil(data, static_cast<std::uint8_t>(bit.mask), value);
  return nx::kit::DecodeRegisterBit(data, SwapBytes(bit.mask), nx::protocols::WordOrderOf(bit.highByteFirst, true),
                                    value);
}

bool EncodeTagBit(const TagBit& bit, const CVariantValue& value, std::span<BYTE> data) {
  CVariantValue converted;
  if (FAILED(VariantChangeType(&converted, &value, 0, VT_I4))) return false;
  const bool on = converted.lVal != 0;
  if (bit.coil) {
    if (data.empty()) return false;
    const auto mask = static_cast<std::uint8_t>(bit.mask);
    data[0] = static_cast<BYTE>(on ? data[0] | mask : data[0] & ~mask);
    return true;
  }
  if (data.size() < 2) return false;
  const WordOrder bytes = nx::protocols::WordOrderOf(bit.highByteFirst, true);
  const std::uint16_t mask = SwapBytes(bit.mask);
  std::uint16_t word = nx::protocols::GetU16(data.first<2>(), bytes);
  word = static_cast<std::uint16_t>(on ? word | mask : word & ~mask);
  nx::protocols::PutU16(word, bytes, data.first<2>());
  return true;
}

}  // namespace nx::mbplus
