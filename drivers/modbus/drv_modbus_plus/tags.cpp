#include "drivers/modbus/drv_modbus_plus/tags.h"

#include "common/values/datatype.h"
#include "drivers/kit/values/register_values.h"
#include "drivers/modbus/common/mbplus/tag_data.h"

namespace nx::modbus_plus {
namespace {

using nx::kit::WordOrder;

bool IsRegister(const MbpTagFields& f) {
  return f.addressType == area::kInputRegisters || f.addressType == area::kHoldingRegisters;
}

// A TIO register's value lies at its offset in the range's data.
template <class Byte>
bool SkipToValue(const MbpTagFields& f, std::span<Byte>& data) {
  if (!IsRegister(f)) return true;
  if (data.size() < f.tioByteOffset) return false;
  data = data.subspan(f.tioByteOffset);
  return true;
}

// A Boolean's bit: of a coil byte, or of a register in the device's byte order.
nx::mbplus::TagBit BitOf(const MbpTagFields& f) {
  return {.mask = f.bitMask, .coil = !IsRegister(f), .highByteFirst = (f.options & option::kModbusByteOrder) != 0};
}

// Coils packed into a word: the value's bits replace the group's, which start at the group's
// start bit of the four bytes from the group's first coil byte on.
bool EncodePacked(const MbpTagFields& f, const CVariantValue& value, std::span<BYTE> data) {
  CVariantValue converted;
  if (FAILED(VariantChangeType(&converted, &value, 0, VT_I4))) return false;
  const auto number = static_cast<std::uint32_t>(converted.lVal);
  if (data.size() < 4 || f.packedCount == 0 || f.packedCount > 16) return false;
  std::uint32_t word = data[0] | (data[1] << 8) | (data[2] << 16) | (std::uint32_t{data[3]} << 24);
  const std::uint32_t mask = ((1u << f.packedCount) - 1) << f.packedStartBit;
  word = (word & ~mask) | ((number << f.packedStartBit) & mask);
  for (std::size_t i = 0; i < 4; ++i) data[i] = static_cast<BYTE>(word >> (8 * i));
  return true;
}

}  // namespace

WordOrder GlobalDataOrder(const MbpTagFields& f) {
  return nx::protocols::WordOrderOf(false, f.firstWordLow != 0, (f.options & option::kFirstDwordLow) != 0);
}

WordOrder OrderOf(const MbpTagFields& f) {
  return nx::protocols::WordOrderOf((f.options & option::kModbusByteOrder) != 0, f.firstWordLow != 0,
                                    (f.options & option::kFirstDwordLow) != 0);
}

TagLayout LayOutTag(const MbpAddress& a, int dataType, const DeviceSettings& settings, int driverNumber) {
  TagLayout layout;
  MbpTagFields& f = layout.fields;
  nx::mbplus::FillAddressFields(f, a);
  f.tioByteOffset = a.tioByteOffset;
  f.tioReadBack = static_cast<std::uint8_t>(a.tioReadBack);
  f.options = static_cast<std::uint16_t>(
      (a.zeroBasedAddressing != 0 ? option::kZeroBased : 0) |
      (settings.modbusByteOrder ? option::kModbusByteOrder : 0) | (a.writeOnly != 0 ? option::kWriteOnly : 0) |
      (settings.firstDwordLow ? option::kFirstDwordLow : 0) | (a.packedCount != -1 ? option::kPacked : 0));
  if (a.packedCount != -1) {
    f.packedStartBit = static_cast<std::uint8_t>(a.packedStartBit);
    f.packedCount = static_cast<std::uint8_t>(a.packedCount);
  }
  nx::mbplus::LayOutShape(layout, a, dataType, driverNumber, 8);
  if (layout.blockable) {
    layout.blockFlags =
        (a.writeOnly != 0 ? block_flag::kWriteOnly : 0) | (a.packedCount != -1 ? block_flag::kPacked : 0);
  }
  return layout;
}

bool DecodeTagData(const MbpTagFields& f, int type, std::span<const BYTE> data, CVariantValue& value) {
  if (type < DATATYPE_BOOLEAN || type > DATATYPE_LBCD) return false;
  if (f.addressType == area::kGlobalData) {
    return nx::mbplus::DecodeGlobalData(data, type, f.startAddress, GlobalDataOrder(f), f.bitMask, value);
  }
  if (!SkipToValue(f, data)) return false;
  if (type == DATATYPE_BOOLEAN) return nx::mbplus::DecodeTagBit(BitOf(f), data, value);
  if ((f.options & option::kPacked) != 0) {
    if (type != DATATYPE_SHORT && type != DATATYPE_WORD) return false;
    return nx::kit::DecodeCoilGroup(data, f.packedStartBit, f.packedCount, value);
  }
  return nx::kit::DecodeRegisterValue(static_cast<DATATYPE>(type), data, OrderOf(f), value);
}

bool EncodeTagData(const MbpTagFields& f, int type, const CVariantValue& value, std::span<BYTE> data) {
  if (type < DATATYPE_BOOLEAN || type > DATATYPE_LBCD || f.addressType == area::kGlobalData) return false;
  if (!SkipToValue(f, data)) return false;
  if ((f.options & option::kPacked) != 0) return EncodePacked(f, value, data);
  if (type == DATATYPE_BOOLEAN) return nx::mbplus::EncodeTagBit(BitOf(f), value, data);
  return nx::kit::EncodeRegisterValue(static_cast<DATATYPE>(type), value, OrderOf(f), data);
}

}  // namespace nx::modbus_plus
