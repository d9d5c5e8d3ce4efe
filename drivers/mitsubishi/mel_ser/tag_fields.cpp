/*
 * Carries a parsed address over into a scan record: the driver's own fields, the bit mask and the
 * way the value is read. Arrays and strings get a read of their own, while other values are placed
 * in a block that tags with the same key share. SerialFieldsOf and SerialMaskOf later take the
 * same fields out of the record.
 */
#include "drivers/mitsubishi/mel_ser/tag_fields.h"

#include "drivers/kit/blocks/block_placement.h"
#include "drivers/mitsubishi/common/melsec_serial_devices.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/tag_fields.h"

namespace nx::mitsubishi {
namespace {

constexpr int kWordBytes = 2;
// The largest block: 256 points, or 32 words.
constexpr std::uint32_t kBlockBytes = 32;

}  // namespace

DWORD SerialBlockKey(int driverNumber, int device, std::int32_t blockStart) {
  return kit::BlockKey(driverNumber, static_cast<std::uint32_t>(device), static_cast<std::uint32_t>(blockStart),
                       kMelsecSerialDeviceCount);
}

void PlaceSerialTag(CScanTag& record, const SerialAddress& address, int driverNumber) {
  MelSerialTagFields fields;
  fields.number = address.number;
  // The same numbers as the model indexes: 0 for the A series, 1 for the Q series.
  fields.model = address.aSeries ? 0 : 1;
  fields.device = static_cast<std::uint8_t>(address.device);
  fields.stringKind = address.stringKind;
  SetTagFields(record, fields);
  record.bitMask = static_cast<DWORD>(address.bitMask);
  const int size = SerialValueBytes(address);
  // Tested before the string type, so an array is always read as an array; it keeps the mask set
  // above.
  if (address.IsArray()) {
    record.flags.isArray = true;
    record.arrayRows = static_cast<WORD>(address.rows);
    record.arrayColumns = static_cast<WORD>(address.columns);
    kit::SetOwnRead(record, size);
    return;
  }
  if (address.type == DATATYPE_STRING) {
    // Replaces the mask set above, so SerialMaskOf reports none for a string.
    record.bitMask = static_cast<DWORD>(kSerialNoMask);
    kit::SetOwnRead(record, size);
    return;
  }
  kit::BlockSpot spot;
  spot.key = SerialBlockKey(driverNumber, address.device, address.blockStart);
  spot.blockStart = static_cast<std::uint32_t>(address.blockStart);
  // The block is addressed in bytes: word 3 of it starts at byte 6.
  spot.offset = static_cast<int>(address.wordOffset) * kWordBytes;
  spot.blockUnits = kBlockBytes;
  kit::SetBlockFields(record, spot, kit::BlockArea{}, size, true);
}

const MelSerialTagFields& SerialFieldsOf(const CScanTag& record) { return TagFields<MelSerialTagFields>(record); }

std::optional<std::uint32_t> SerialMaskOf(const CScanTag& record) {
  // Both 0 and kSerialNoMask stand for no mask; any other value, such as 0x20, is returned as it
  // is.
  if (record.bitMask == 0 || record.bitMask == static_cast<DWORD>(kSerialNoMask)) return std::nullopt;
  return record.bitMask;
}

}  // namespace nx::mitsubishi
