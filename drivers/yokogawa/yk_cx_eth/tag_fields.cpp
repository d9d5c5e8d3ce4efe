#include "drivers/yokogawa/yk_cx_eth/tag_fields.h"

#include <optional>

#include "drivers/kit/blocks/block_placement.h"
#include "drivers/vallib_3/tag_fields.h"
#include "drivers/yokogawa/yk_cx_eth/tables.h"

namespace nx::yokogawa::yk_cx_eth {
namespace {

// Request types 0 to 38 a device.
constexpr std::uint32_t kRequestsPerDevice = 64;

}  // namespace

std::optional<BlockShape> BlockShapeOf(int request) {
  switch (request) {
    case kMeasured:
      return BlockShape{14, 60};
    case kAlarmSetpoints:
      return BlockShape{34, 60};
    case kProportional:
    case kIntegral:
    case kDerivative:
      return BlockShape{92, 6};
    case kLoopAlarmSetpoints:
      return BlockShape{308, 6};
    case kLoopSetpoints:
      return BlockShape{74, 6};
    case kLoopNumbers:
      return BlockShape{6, 1};
    case kLoopModes:
      return BlockShape{8, 1};
    case kDigital:
      return BlockShape{98, 1};
    case kRampUp:
    case kRampDown:
      return BlockShape{24, 1};  // the records of all six loops in one reply
    default:
      return std::nullopt;
  }
}

namespace {

// The record a block member is in: its data number, channel or loop; the device's one record
// of the digital status and of each ramp rate.
std::uint32_t RecordOf(const CxAddress& a) {
  switch (a.request) {
    case kMeasured:
      return static_cast<std::uint32_t>(a.dataNumber - 1);
    case kDigital:
    case kRampUp:
    case kRampDown:
      return 0;
    default:
      return static_cast<std::uint32_t>(a.number - 1);
  }
}

}  // namespace

void PlaceCxTag(CScanTag& record, const CxAddress& a, int deviceNumber) {
  const bool ramp = a.request == kRampUp || a.request == kRampDown;
  // A loop's ramp record is the loop's four bytes of the six loops' reply.
  const int offset = ramp ? 4 * (a.number - 1) + a.offset : a.offset;
  SetTagFields(record, CxTagFields{.model = static_cast<std::int16_t>(a.model),
                                   .kind = static_cast<std::int16_t>(a.kind),
                                   .channelItem = static_cast<std::int16_t>(a.channelItem),
                                   .loopItem = static_cast<std::int16_t>(a.loopItem),
                                   .valueItem = static_cast<std::int16_t>(a.valueItem),
                                   .pidItem = static_cast<std::int16_t>(a.pidItem),
                                   .itemNumber = static_cast<std::int16_t>(a.itemNumber),
                                   .pidNumber = static_cast<std::int16_t>(a.pidNumber),
                                   .request = static_cast<std::int16_t>(a.request),
                                   .writeCommand = static_cast<std::int16_t>(a.writeCommand),
                                   .offset = static_cast<std::int16_t>(offset),
                                   .number = a.number,
                                   .dataNumber = a.dataNumber});
  if (const std::optional<BlockShape> shape = BlockShapeOf(a.request)) {
    const kit::BlockArea area{.keyArea = static_cast<std::uint32_t>(a.request),
                              .blockSize = shape->recordsPerBlock,
                              .unitBytes = shape->recordBytes,
                              .areasPerDevice = kRequestsPerDevice};
    const kit::BlockSpot spot = kit::PlaceInArea(deviceNumber, area, RecordOf(a));
    kit::SetBlockFields(record, spot, area, static_cast<int>(shape->recordBytes), true);
    return;
  }
  const auto request = static_cast<std::size_t>(a.request);
  const int length = request < kTables.dataLengths.size() ? kTables.dataLengths[request] : -1;
  kit::SetOwnRead(record, length >= 0 ? length : record.dataSize);
}

const CxTagFields& CxFieldsOf(const CScanTag& record) { return TagFields<CxTagFields>(record); }

}  // namespace nx::yokogawa::yk_cx_eth
