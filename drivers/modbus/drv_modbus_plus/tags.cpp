#include "drivers/modbus/drv_modbus_plus/tags.h"

#include "common/values/datatype.h"
#include "drivers/kit/values/register_values.h"

namespace modbus_plus {
namespace {

using nx::kit::WordOrder;

std::uint16_t SwapBytes(std::uint16_t value) { return static_cast<std::uint16_t>((value << 8) | (value >> 8)); }

// Global data: a count word and the node's 32 words, each in host order.
bool DecodeGlobalData(const MbpTagFields& f, int type, std::span<const BYTE> data, CVariantValue& value) {
  if (data.size() < 2) return false;
  const unsigned count = data[0] | (data[1] << 8);
  const std::size_t words = type == DATATYPE_BOOLEAN ? 1 : nx::kit::RegisterValueBytes(static_cast<DATATYPE>(type)) / 2;
  if (words == 0 || count < f.startAddress + words) return false;
  const std::size_t at = 2 * (std::size_t{f.startAddress} + 1);
  if (data.size() < at + 2 * words) return false;
  const std::span<const BYTE> wire = data.subspan(at);
  const WordOrder order{.highByteFirst = false,
                        .lowWordFirst = f.firstWordLow != 0,
                        .lowDwordFirst = (f.options & option::kFirstDwordLow) != 0};
  if (type == DATATYPE_BOOLEAN) return nx::kit::DecodeRegisterBit(wire, f.bitMask, order, value);
  return nx::kit::DecodeRegisterValue(static_cast<DATATYPE>(type), wire, order, value);
}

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

// The device's byte and word orders, which the tag carries.
WordOrder OrderOf(const MbpTagFields& f) {
  return WordOrder{.highByteFirst = (f.options & option::kModbusByteOrder) != 0,
                   .lowWordFirst = f.firstWordLow != 0,
                   .lowDwordFirst = (f.options & option::kFirstDwordLow) != 0};
}

}  // namespace

TagLayout LayOutTag(const MbpAddress& a, int dataType, const DeviceSettings& settings, int driverNumber) {
  TagLayout layout;
  MbpTagFields& f = layout.fields;
  mbplus::FillAddressFields(f, a);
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
  mbplus::LayOutShape(layout, a, dataType, driverNumber, 8);
  if (layout.blockable) {
    layout.blockFlags =
        (a.writeOnly != 0 ? block_flag::kWriteOnly : 0) | (a.packedCount != -1 ? block_flag::kPacked : 0);
  }
  return layout;
}

bool DecodeTagData(const MbpTagFields& f, int type, std::span<const BYTE> data, CVariantValue& value) {
  if (type < DATATYPE_BOOLEAN || type > DATATYPE_LBCD) return false;
  if (f.addressType == area::kGlobalData) return DecodeGlobalData(f, type, data, value);
  const bool registers = IsRegister(f);
  if (!SkipToValue(f, data)) return false;
  const bool modbusOrder = (f.options & option::kModbusByteOrder) != 0;
  const WordOrder order = OrderOf(f);
  if (type == DATATYPE_BOOLEAN) {
    if (registers) {
      // The mask was laid out for the register's wire bytes read in host order.
      return nx::kit::DecodeRegisterBit(data, SwapBytes(f.bitMask), WordOrder{.highByteFirst = modbusOrder}, value);
    }
    return nx::kit::DecodeCoil(data, static_cast<std::uint8_t>(f.bitMask), value);
  }
  if ((f.options & option::kPacked) != 0) {
    if (type != DATATYPE_SHORT && type != DATATYPE_WORD) return false;
    return nx::kit::DecodeCoilGroup(data, f.packedStartBit, f.packedCount, value);
  }
  return nx::kit::DecodeRegisterValue(static_cast<DATATYPE>(type), data, order, value);
}

bool EncodeTagData(const MbpTagFields& f, int type, const CVariantValue& value, std::span<BYTE> data) {
  if (type < DATATYPE_BOOLEAN || type > DATATYPE_LBCD || f.addressType == area::kGlobalData) return false;
  const bool registers = IsRegister(f);
  if (!SkipToValue(f, data)) return false;
  const bool modbusOrder = (f.options & option::kModbusByteOrder) != 0;
  const WordOrder order = OrderOf(f);
  CVariantValue converted;
  if (type == DATATYPE_BOOLEAN || (f.options & option::kPacked) != 0) {
    if (FAILED(VariantChangeType(&converted, &value, 0, VT_I4))) return false;
    const auto number = static_cast<std::uint32_t>(converted.lVal);
    if ((f.options & option::kPacked) != 0) {
      if (data.size() < 4 || f.packedCount == 0 || f.packedCount > 16) return false;
      std::uint32_t word = data[0] | (data[1] << 8) | (data[2] << 16) | (std::uint32_t{data[3]} << 24);
      const std::uint32_t mask = ((1u << f.packedCount) - 1) << f.packedStartBit;
      word = (word & ~mask) | ((number << f.packedStartBit) & mask);
      for (std::size_t i = 0; i < 4; ++i) data[i] = static_cast<BYTE>(word >> (8 * i));
      return true;
    }
    const bool on = number != 0;
    if (!registers) {
      if (data.empty()) return false;
      const auto mask = static_cast<std::uint8_t>(f.bitMask);
      data[0] = static_cast<BYTE>(on ? data[0] | mask : data[0] & ~mask);
      return true;
    }
    if (data.size() < 2) return false;
    const WordOrder bytes{.highByteFirst = modbusOrder};
    const std::uint16_t mask = SwapBytes(f.bitMask);
    std::uint16_t word = nx::protocols::GetU16(data.first<2>(), bytes);
    word = static_cast<std::uint16_t>(on ? word | mask : word & ~mask);
    nx::protocols::PutU16(word, bytes, data.first<2>());
    return true;
  }
  return nx::kit::EncodeRegisterValue(static_cast<DATATYPE>(type), value, order, data);
}

}  // namespace modbus_plus
