// The Memobus Plus driver's scan tags: the driver's fields of a scan tag built from an accepted
// address, the framework's fields (size, array, block), and the value decoded from the tag's
// data after a read. 16-bit values always travel high byte first.
#pragma once

#include <cstdint>
#include <span>

#include "drivers/modbus/common/mbplus/tag_requests.h"
#include "drivers/modbus/drv_memobus_plus/addresses.h"
#include "drivers/vallib_3/tag_fields.h"

namespace nx::memobus_plus {

struct MemobusTagFields {
  std::uint16_t addressType = 0;
  std::uint16_t startAddress = 0;
  std::uint8_t readFunction = 0;
  std::uint8_t writeFunction = 0;
  std::uint8_t subArea = 0;
  std::uint8_t dataSlave = 0;
  std::uint8_t firstWordLow = 0;
  std::uint8_t stringType = 0;
  std::uint8_t statusBits = 0;
  std::uint8_t zeroBased = 0;
  std::uint16_t bitMask = 0;
};
static_assert(ScanTagFields<MemobusTagFields>);

// What the address gives a scan tag.
using TagLayout = nx::mbplus::TagLayout<MemobusTagFields>;

// The order of the tag's multi-register values: high byte first, the low word first when the
// tag's first word is low.
nx::kit::WordOrder RegisterOrder(const MemobusTagFields& f);
// The order of global data: words in host order, high word first unless the first word is low.
nx::kit::WordOrder GlobalDataOrder(const MemobusTagFields& f);

// Whether the tag's area holds bits (coils, inputs, D coils, relays).
bool IsBitArea(std::uint16_t area);

// The layout of a tag of the device with driver number `driverNumber` whose address the
// analysis accepted with `dataType`. Blocks are keyed by device, area and block start.
TagLayout LayOutTag(const MemobusAddress& address, int dataType, int driverNumber);
using nx::mbplus::ApplyToRecord;

// The tag's value from its data (`data`: the bytes at its place in its block); false when the
// data is too short or the type is not decoded here.
bool DecodeTagData(const MemobusTagFields& fields, int dataType, std::span<const BYTE> data, CVariantValue& value);

// The reverse after a write: the tag's value into its data (a Boolean sets or clears its bit).
// False for global data, for a value that does not convert, and for data too short.
bool EncodeTagData(const MemobusTagFields& fields, int dataType, const CVariantValue& value, std::span<BYTE> data);

}  // namespace nx::memobus_plus
