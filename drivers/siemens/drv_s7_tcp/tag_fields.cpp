#include "drivers/siemens/drv_s7_tcp/tag_fields.h"

#include "drivers/kit/blocks/block_placement.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/tag_fields.h"

namespace nx::s7tcp {
namespace {

// The key's area field holds the memory class in 6 bits.
constexpr std::uint32_t kAreasPerDevice = 64;
constexpr std::uint32_t kLastKeyedStart = 0xFFFF;

}  // namespace

S7TagInfo TagInfoOf(const S7Address& a) {
  S7TagInfo info;
  info.flags = a.bareBit ? S7TagInfo::kBareBit : 0;
  info.memoryClass = a.memoryClass;
  info.format = a.format;
  info.offset = a.offset;
  info.dataBlock = a.dataBlock;
  info.bit = a.bit;
  info.blockSize = a.blockSize;
  info.row = static_cast<std::uint32_t>(a.row);
  info.byteAdjust = a.byteAdjust;
  info.internal = a.internal;
  return info;
}

void PlaceTag(CScanTag& record, const S7Address& a, int deviceNumber) {
  SetTagFields(record, TagInfoOf(a));
  record.addressType = a.model;
  record.bitMask = a.bitMask;
  record.flags.isArray = a.IsArray();
  if (a.IsArray()) {
    record.arrayRows = static_cast<WORD>(a.rows);
    record.arrayColumns = static_cast<WORD>(a.columns);
  }
  if (!a.InBlock()) {
    kit::SetOwnRead(record, static_cast<int>(a.dataSize));
    return;
  }
  const kit::BlockArea area{.keyArea = static_cast<std::uint32_t>(a.memoryClass) % kAreasPerDevice,
                            .blockSize = a.blockSize,
                            .unitBytes = 1,
                            .areasPerDevice = kAreasPerDevice};
  kit::BlockSpot spot = kit::PlaceInArea(deviceNumber, area, a.position);
  // The key holds a block's start in 16 bits: a timer or counter block beyond them is read alone.
  if (spot.blockStart > kLastKeyedStart) {
    kit::SetOwnRead(record, static_cast<int>(a.dataSize));
    return;
  }
  // A right byte sits one byte after its data word's position.
  if (protocols::s7::IsRightByte(a.format)) ++spot.offset;
  kit::SetBlockFields(record, spot, area, static_cast<int>(a.dataSize), true);
  record.blockKey2 = a.dataBlock;
}

}  // namespace nx::s7tcp
