#include "drivers/yokogawa/yk_mw_eth/tag_fields.h"

#include "drivers/kit/blocks/block_placement.h"
#include "drivers/vallib_3/tag_fields.h"
#include "drivers/yokogawa/yk_mw_eth/tables.h"

namespace nx::yokogawa::yk_mw_eth {
namespace {

// Block kinds 0 to 25 a device; the block number takes the key's low 10 bits.
constexpr std::uint32_t kBlockKindsPerDevice = 16;
constexpr unsigned kBlockNumberBits = 10;
// The measured data of every channel in one block: 60 measuring and 300 math records.
constexpr std::uint32_t kMeasuredRecords = kMathRecordBase + kMathChannels;

// Every block start is 0: no channel lies past its kind's first block.
void PlaceInBlock(CScanTag& record, int deviceNumber, int blockKind, std::uint32_t records, int recordBytes,
                  std::uint32_t index) {
  const kit::BlockArea area{.keyArea = static_cast<std::uint32_t>(blockKind),
                            .blockSize = records,
                            .unitBytes = static_cast<std::uint32_t>(recordBytes),
                            .areasPerDevice = kBlockKindsPerDevice,
                            .keyStartBits = kBlockNumberBits};
  const kit::BlockSpot spot = kit::PlaceInArea(deviceNumber, area, index);
  kit::SetBlockFields(record, spot, area, recordBytes, true);
}

}  // namespace

void PlaceMwTag(CScanTag& record, const MwAddress& a, int deviceNumber) {
  const bool oneAlarm = a.suffixKind == kAlarm;
  SetTagFields(record, MwTagFields{.prefixKind = static_cast<std::int16_t>(a.prefixKind),
                                   .suffixKind = static_cast<std::int16_t>(a.suffixKind),
                                   .subKind = static_cast<std::int16_t>(a.subKind),
                                   .blockKind = static_cast<std::int16_t>(a.blockKind),
                                   .writeCommand = static_cast<std::int16_t>(a.writeCommand),
                                   .level = static_cast<std::int16_t>(a.level),
                                   .alarmByte = static_cast<std::int16_t>(oneAlarm ? (a.level - 1) / 2 : 0),
                                   .number = a.number});
  record.bitMask = oneAlarm ? (a.level % 2 == 1 ? 0x0Fu : 0xF0u) : 0xFFFFFFFFu;
  switch (a.blockKind) {
    case kMeasuredBlock: {
      const int index = a.prefixKind == kCha ? a.number + kMathRecordBase - 1 : a.number - 1;
      PlaceInBlock(record, deviceNumber, a.blockKind, kMeasuredRecords, kMeasuredRecordBytes,
                   static_cast<std::uint32_t>(index));
      return;
    }
    case kOutputBlock:
      PlaceInBlock(record, deviceNumber, a.blockKind, kOutputsPerBlock, kOutputRecordBytes,
                   static_cast<std::uint32_t>(a.number - 1));
      return;
    case kOutputStates:
      PlaceInBlock(record, deviceNumber, a.blockKind, 1, kOutputStateBytes, 0);
      return;
    default:
      break;
  }
  const auto kind = static_cast<std::size_t>(a.blockKind);
  const int length = kind < kTables.dataLengths.size() ? kTables.dataLengths[kind] : -1;
  kit::SetOwnRead(record, length >= 0 ? length : record.dataSize);
}

const MwTagFields& MwFieldsOf(const CScanTag& record) { return TagFields<MwTagFields>(record); }
MwTagFields& MwFieldsOf(CScanTag& record) { return TagFields<MwTagFields>(record); }

}  // namespace nx::yokogawa::yk_mw_eth
