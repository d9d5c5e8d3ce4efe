#include "drivers/siemens/drv_s7_mpi/mpi_tags.h"

#include "drivers/kit/blocks/block_placement.h"
#include "drivers/siemens/s7_common/tag_info.h"
#include "drivers/siemens/s7_common/tag_values.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/tag_fields.h"

namespace nx::s7mpi {
namespace {

namespace s7 = protocols::s7;
using s7common::S7TagInfo;

// The key's area field holds the memory class.
constexpr std::uint32_t kAreasPerDevice = 64;
constexpr std::uint32_t kLastKeyedStart = 0xFFFF;

bool CountsElements(MemoryClass c) { return c == MemoryClass::Timer || c == MemoryClass::Counter; }

}  // namespace

void PlaceTag(CScanTag& record, const MpiAddress& a, int deviceNumber) {
  S7TagInfo info;
  info.memoryClass = a.memoryClass;
  info.format = a.format;
  info.offset = a.offset;
  info.dataBlock = a.dataBlock;
  info.bit = a.bit;
  info.blockSize = CountsElements(a.memoryClass) ? kCounterTimerBlockBytes : kBlockBytes;
  SetTagFields(record, info);
  record.bitMask = a.bit >= 0 ? 1u << a.bit : 0xFFFFFFFFu;
  record.flags.isArray = a.IsArray();
  if (a.IsArray()) {
    record.arrayRows = static_cast<WORD>(a.rows);
    record.arrayColumns = static_cast<WORD>(a.columns);
  }
  const std::uint32_t position = CountsElements(a.memoryClass) ? a.offset * s7::ElementBytes(a.memoryClass) : a.offset;
  if (a.IsArray() || a.type == DATATYPE_STRING || position > kLastKeyedStart) {
    kit::SetOwnRead(record, static_cast<int>(a.dataSize));
    return;
  }
  const kit::BlockArea area{.keyArea = static_cast<std::uint32_t>(a.memoryClass) % kAreasPerDevice,
                            .blockSize = info.blockSize,
                            .unitBytes = 1,
                            .areasPerDevice = kAreasPerDevice};
  kit::SetBlockFields(record, kit::PlaceInArea(deviceNumber, area, position), area, static_cast<int>(a.dataSize), true);
  record.blockKey2 = a.dataBlock;
}

std::optional<s7::Frame> JobMessage(CScanTag& record) {
  const std::optional<s7common::JobEntry> entry = s7common::EntryOf(record, false);
  if (!entry) return std::nullopt;
  const bool write = record.flags.writeRequest;
  return s7common::JobMessage(write ? kWriteReference : kReadReference, {&*entry, 1}, write);
}

ReadExtent ExtentOf(const CScanTag& record) {
  const S7TagInfo& info = TagFields<S7TagInfo>(record);
  const auto size = static_cast<std::uint32_t>(record.dataSize);
  std::uint32_t first = record.flags.blockRecord
                            ? (record.blockKey1 & kLastKeyedStart) + static_cast<std::uint32_t>(record.offset)
                            : info.offset;
  if (CountsElements(info.memoryClass)) {
    const std::uint32_t unit = s7::ElementBytes(info.memoryClass);
    if (record.flags.blockRecord) first /= unit;
    return {first, first + (size > unit ? size / unit : 1) - 1};
  }
  return {first, first + (size > 0 ? size : 1) - 1};
}

}  // namespace nx::s7mpi
