#include "drivers/kit/blocks/block_placement.h"

#include "drivers/vallib_3/scan_tag.h"

namespace nx::kit {

BlockSpot PlaceInArea(int deviceNumber, const BlockArea& area, std::uint32_t start) {
  BlockSpot spot;
  spot.blockStart = AlignedStart(start, area.blockSize);
  spot.key = BlockKey(deviceNumber, area.keyArea, spot.blockStart, area.areasPerDevice);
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

}  // namespace nx::kit
