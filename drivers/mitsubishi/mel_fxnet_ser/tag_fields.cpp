/*
 * Carries a checked address into a scan tag and gives it back. PlaceFxNetTag stores the model,
 * device and counter kind in the record's tag fields and sets its mask, block key, offset and
 * size; FxNetFieldsOf reads the stored fields. The request builders work from the record alone, so
 * a tag has to be placed before a read or write is built from it.
 */
#include "drivers/mitsubishi/mel_fxnet_ser/tag_fields.h"

#include "drivers/kit/blocks/block_placement.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/tag_fields.h"

namespace nx::mitsubishi {
namespace {

constexpr std::uint32_t kDevicesPerKey = 16;
// The largest block: 16 words (256 points), or the eight points S992-S999 one a character.
constexpr std::uint32_t kBlockBytes = 32;
constexpr std::uint32_t kBitOffsetBlockPoints = 32;
constexpr int kBooleanWordBytes = 2;

}  // namespace

DWORD FxNetBlockKey(int driverNumber, FxDevice device, std::int32_t blockStart) {
  return kit::BlockKey(driverNumber, static_cast<std::uint32_t>(device), static_cast<std::uint32_t>(blockStart),
                       kDevicesPerKey);
}

void PlaceFxNetTag(CScanTag& record, const FxNetAddress& address, int model, int driverNumber) {
  SetTagFields(record, FxNetTagFields{.model = static_cast<std::uint8_t>(model),
                                      .device = address.device,
                                      .longCounter = address.longCounter});
  record.bitMask = address.mask;
  kit::BlockSpot spot;
  spot.key = FxNetBlockKey(driverNumber, address.device, address.blockStart);
  spot.blockStart = static_cast<std::uint32_t>(address.blockStart);
  spot.offset = static_cast<int>(address.offset);
  // Block length, offset and size share one unit, points for a bit-offset block and bytes
  // otherwise. A Boolean in a byte block takes two bytes because its mask selects a bit of a
  // 16-bit word.
  spot.blockUnits = address.bitOffset ? kBitOffsetBlockPoints : kBlockBytes;
  const int size = address.bitOffset                  ? 1
                   : address.type == DATATYPE_BOOLEAN ? kBooleanWordBytes
                                                      : static_cast<int>(GetDataTypeSize(address.type));
  kit::SetBlockFields(record, spot, kit::BlockArea{.bitAddressed = address.bitOffset}, size, true);
}

const FxNetTagFields& FxNetFieldsOf(const CScanTag& record) { return TagFields<FxNetTagFields>(record); }

}  // namespace nx::mitsubishi
