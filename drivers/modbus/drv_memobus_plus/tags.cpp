#include "drivers/modbus/drv_memobus_plus/tags.h"

#include "common/values/datatype.h"
#include "drivers/kit/values/register_values.h"

namespace memobus_plus {
namespace {

using nx::kit::WordOrder;

std::uint16_t SwapBytes(std::uint16_t value) { return static_cast<std::uint16_t>((value << 8) | (value >> 8)); }

WordOrder RegisterOrder(const MemobusTagFields& f) {
  return WordOrder{.highByteFirst = true, .lowWordFirst = f.firstWordLow != 0};
}

// Global data: a count word and the node's 32 words, each in host order.
bool DecodeGlobalData(const MemobusTagFields& f, int type, std::span<const BYTE> data, CVariantValue& value) {
  if (data.size() < 2) return false;
  const unsigned count = data[0] | (data[1] << 8);
  const std::size_t words = nx::kit::RegisterValueBytes(static_cast<DATATYPE>(type)) / 2;
  if (words == 0 || count < f.startAddress + words) return false;
  const std::size_t at = 2 * (std::size_t{f.startAddress} + 1);
  if (data.size() < at + 2 * words) return false;
  const WordOrder order{.highByteFirst = false, .lowWordFirst = f.firstWordLow != 0};
  return nx::kit::DecodeRegisterValue(static_cast<DATATYPE>(type), data.subspan(at), order, value);
}

}  // namespace

bool IsBitArea(std::uint16_t code) {
  const AreaRow* row = AreaOfCode(code);
  return row != nullptr && (row->kind == AreaKind::Bits || row->kind == AreaKind::Relays);
}

TagLayout LayOutTag(const MemobusAddress& a, int dataType, int driverNumber) {
  TagLayout layout;
  MemobusTagFields& f = layout.fields;
  const AreaRow* row = AreaOfCode(a.area);
  mbplus::FillAddressFields(f, a);
  f.subArea = row != nullptr ? row->subArea : 0;
  f.zeroBased = static_cast<std::uint8_t>(a.zeroBasedAddressing);
  mbplus::LayOutShape(layout, a, dataType, driverNumber, 32);
  return layout;
}

bool DecodeTagData(const MemobusTagFields& f, int type, std::span<const BYTE> data, CVariantValue& value) {
  if (type < DATATYPE_BOOLEAN || type > DATATYPE_LBCD) return false;
  if (f.addressType == area::kGlobalData) return DecodeGlobalData(f, type, data, value);
  if (type == DATATYPE_BOOLEAN) {
    if (IsBitArea(f.addressType)) return nx::kit::DecodeCoil(data, static_cast<std::uint8_t>(f.bitMask), value);
    // The mask was laid out for the register's wire bytes read in host order.
    return nx::kit::DecodeRegisterBit(data, SwapBytes(f.bitMask), WordOrder{.highByteFirst = true}, value);
  }
  return nx::kit::DecodeRegisterValue(static_cast<DATATYPE>(type), data, RegisterOrder(f), value);
}

bool EncodeTagData(const MemobusTagFields& f, int type, const CVariantValue& value, std::span<BYTE> data) {
  if (type < DATATYPE_BOOLEAN || type > DATATYPE_LBCD || f.addressType == area::kGlobalData) return false;
  if (type != DATATYPE_BOOLEAN) {
    return nx::kit::EncodeRegisterValue(static_cast<DATATYPE>(type), value, RegisterOrder(f), data);
  }
  CVariantValue converted;
  if (FAILED(VariantChangeType(&converted, &value, 0, VT_I4))) return false;
  const bool on = converted.lVal != 0;
  if (IsBitArea(f.addressType)) {
    if (data.empty()) return false;
    const auto mask = static_cast<std::uint8_t>(f.bitMask);
    data[0] = static_cast<BYTE>(on ? data[0] | mask : data[0] & ~mask);
    return true;
  }
  if (data.size() < 2) return false;
  const std::uint16_t mask = SwapBytes(f.bitMask);
  auto word = static_cast<std::uint16_t>(data[0] << 8 | data[1]);
  word = static_cast<std::uint16_t>(on ? word | mask : word & ~mask);
  data[0] = static_cast<BYTE>(word >> 8);
  data[1] = static_cast<BYTE>(word);
  return true;
}

}  // namespace memobus_plus
