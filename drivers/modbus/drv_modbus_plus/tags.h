// The Modbus Plus driver's scan tags: the driver's fields of a scan tag built from an accepted
// address, the framework's fields (size, array, block), and the value decoded from the tag's
// data after a read.
#pragma once

#include <cstdint>
#include <span>

#include "drivers/modbus/common/mbplus/tag_requests.h"
#include "drivers/modbus/drv_modbus_plus/addresses.h"
#include "drivers/protocols/modbus/words.h"
#include "drivers/vallib_3/tag_fields.h"

namespace nx::modbus_plus {

namespace option {
inline constexpr std::uint16_t kZeroBased = 1u << 0;
inline constexpr auto kModbusByteOrder = static_cast<std::uint16_t>(nx::modbus::kOrderOptions.highByteFirst);
inline constexpr std::uint16_t kWriteOnly = 1u << 6;
inline constexpr auto kFirstDwordLow = static_cast<std::uint16_t>(nx::modbus::kOrderOptions.lowDwordFirst);
inline constexpr std::uint16_t kPacked = 1u << 8;
}  // namespace option

namespace block_flag {
inline constexpr DWORD kWriteOnly = 1;
inline constexpr DWORD kPacked = 2;
}  // namespace block_flag

struct MbpTagFields {
  std::uint16_t addressType = 0;
  std::uint16_t startAddress = 0;
  std::uint8_t readFunction = 0;
  std::uint8_t writeFunction = 0;
  std::uint8_t dataSlave = 0;
  std::uint8_t firstWordLow = 0;
  std::uint16_t tioByteOffset = 0;
  std::uint8_t tioReadBack = 0;
  std::uint8_t statusBits = 0;
  std::uint16_t tioStringLength = 0;
  std::uint8_t stringType = 0;
  std::uint8_t unsolicited = 0;
  std::int32_t unsolicitedIndex = -1;
  std::uint16_t options = 0;
  std::uint8_t packedStartBit = 0;
  std::uint8_t packedCount = 0;
  std::uint16_t bitMask = 0;
};
static_assert(ScanTagFields<MbpTagFields>);

// The device's byte and word orders, which the tag carries.
nx::kit::WordOrder OrderOf(const MbpTagFields& f);
// The order of global data: words in host order, high word first unless the first word is low.
nx::kit::WordOrder GlobalDataOrder(const MbpTagFields& f);

// What the address gives a scan tag.
using TagLayout = nx::mbplus::TagLayout<MbpTagFields>;

// The layout of a tag of the device with driver number `driverNumber` whose address the
// analysis accepted with `dataType`.
TagLayout LayOutTag(const MbpAddress& address, int dataType, const DeviceSettings& settings, int driverNumber);
using nx::mbplus::ApplyToRecord;

// The tag's value from its data (`data`: the bytes at its place in its block); false when the
// data is too short or the type is not decoded here.
bool DecodeTagData(const MbpTagFields& fields, int dataType, std::span<const BYTE> data, CVariantValue& value);

// The reverse after a write: the tag's value into its data (a Boolean sets or clears its bits
// and leaves the others). False for global data, which is never encoded, for a value that does
// not convert, and for data too short.
bool EncodeTagData(const MbpTagFields& fields, int dataType, const CVariantValue& value, std::span<BYTE> data);

}  // namespace nx::modbus_plus
