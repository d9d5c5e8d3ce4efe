#include "drivers/kit/blocks/block_placement.h"

#include "drivers/protocols/common/bits.h"
#include "drivers/vallib_3/scan/scan_tag.h"

namespace nx::kit {

BlockSpot PlaceInArea(int deviceNumber, const BlockArea& area, std::uint32_t start) {
  BlockSpot spot;
  spot.blockStart = AlignedStart(start, area.blockSize);
  spot.key = BlockKey(deviceNumber, area.keyArea, spot.blockStart, area.areasPerDevice, area.keyStartBits);
  const std::uint32_t units = area.bitAddressed ? 1 : area.unitBytes;
  spot.offset = static_cast<int>((start - spot.blockStart) * units);
  spot.blockUnits = area.blockSize * units;
  return spot;
}

void SetBlockFields(CScanTag& record, const BlockSpot& spot, const BlockArea& area, int dataSize, bool blockable) {
  record.blockKey1 = spot.key;
  record.blockKey2 = 0;
  record.offset = spot.offset;
  record.dataSize = dataSize;
  record.flags.bitAddressed = area.bitAddressed;
  record.flags.blockable = blockable && FitsInBlock(spot.offset, dataSize, spot.blockUnits);
}

void SetOwnRead(CScanTag& record, int dataSize) {
  record.blockKey1 = 0;
  record.blockKey2 = 0;
  record.offset = 0;
  record.dataSize = dataSize;
  record.flags.blockable = false;
}

bool ReadsFromDevice(const CScanTag& record) {
  return record.flags.blockRecord || record.flags.isArray || !record.flags.blockable;
}

ReadSpan ReadSpanOf(const CScanTag& record, std::uint16_t ownStart, bool bitAddressed, std::uint32_t unitBytes) {
  const auto offset = static_cast<std::uint32_t>(record.offset);
  const auto size = static_cast<std::uint32_t>(record.dataSize);
  ReadSpan span;
  span.start =
      record.flags.blockRecord
          ? static_cast<std::uint16_t>((record.blockKey1 & 0xFFFF) + (bitAddressed ? offset : offset / unitBytes))
          : ownStart;
  if (bitAddressed) {
    span.count = static_cast<std::uint16_t>(size);
    span.dataBytes = static_cast<std::uint16_t>(protocols::PackedBitBytes(span.count));
  } else {
    span.count = static_cast<std::uint16_t>((size + unitBytes - 1) / unitBytes);
    span.dataBytes = static_cast<std::uint16_t>(span.count * unitBytes);
  }
  return span;
}

}  // namespace nx::kit
