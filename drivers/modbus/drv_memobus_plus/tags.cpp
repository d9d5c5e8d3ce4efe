#include "drivers/modbus/drv_memobus_plus/tags.h"

#include "common/values/datatype.h"
#include "drivers/kit/values/register_values.h"
#include "drivers/modbus/common/mbplus/tag_data.h"

namespace nx::memobus_plus {
namespace {

using nx::kit::WordOrder;

// A Boolean's bit: of a coil byte in the bit areas, else of a register, high byte first.
nx::mbplus::TagBit BitOf(const MemobusTagFields& f) {
  return {.mask = f.bitMask, .coil = IsBitArea(f.addressType), .highByteFirst = true};
}

}  // namespace

WordOrder RegisterOrder(const MemobusTagFields& f) { return nx::protocols::WordOrderOf(true, f.firstWordLow != 0); }

WordOrder GlobalDataOrder(const MemobusTagFields& f) { return nx::protocols::WordOrderOf(false, f.firstWordLow != 0); }

bool IsBitArea(std::uint16_t code) {
  const AreaRow* row = AreaOfCode(code);
  return row != nullptr && (row->kind == AreaKind::Bits || row->kind == AreaKind::Relays);
}

TagLayout LayOutTag(const MemobusAddress& a, int dataType, int driverNumber) {
  TagLayout layout;
  MemobusTagFields& f = layout.fields;
  const AreaRow* row = AreaOfCode(a.area);
  nx::mbplus::FillAddressFields(f, a);
  f.subArea = row != nullptr ? row->subArea : 0;
  f.zeroBased = static_cast<std::uint8_t>(a.zeroBasedAddressing);
  nx::mbplus::LayOutShape(layout, a, dataType, driverNumber, 32);
  return layout;
}

bool DecodeTagData(const MemobusTagFields& f, int type, std::span<const BYTE> data, CVariantValue& value) {
  if (type < DATATYPE_BOOLEAN || type > DATATYPE_LBCD) return false;
  if (f.addressType == area::kGlobalData) {
    // No bits in global data.
    return nx::mbplus::DecodeGlobalData(data, type, f.startAddress, GlobalDataOrder(f), std::nullopt, value);
  }
  if (type == DATATYPE_BOOLEAN) return nx::mbplus::DecodeTagBit(BitOf(f), data, value);
  return nx::kit::DecodeRegisterValue(static_cast<DATATYPE>(type), data, RegisterOrder(f), value);
}

bool EncodeTagData(const MemobusTagFields& f, int type, const CVariantValue& value, std::span<BYTE> data) {
  if (type < DATATYPE_BOOLEAN || type > DATATYPE_LBCD || f.addressType == area::kGlobalData) return false;
  if (type == DATATYPE_BOOLEAN) return nx::mbplus::EncodeTagBit(BitOf(f), value, data);
  return nx::kit::EncodeRegisterValue(static_cast<DATATYPE>(type), value, RegisterOrder(f), data);
}

}  // namespace nx::memobus_plus
