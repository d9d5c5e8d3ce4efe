/*
 * Writes a checked address into its scan tag and decides how the tag is read, as a member of a
 * channel block or on its own; later it turns a block read back into channel numbers. Both
 * directions share the 10-bit block number and count channels from 0 inside the key, from 1
 * outside, so a change to one needs the same change in the other.
 */
#include "drivers/yokogawa/common/recorder/tag_fields.h"

#include <algorithm>

#include "drivers/kit/blocks/block_placement.h"
#include "drivers/vallib_3/tag_fields.h"

namespace nx::yokogawa::recorder {
namespace {

// Per device 16 prefixes of 16 suffixes each; block numbers take the key's low 10 bits.
constexpr std::uint32_t kKindsPerDevice = 256;
constexpr unsigned kBlockNumberBits = 10;

kit::BlockArea RecordArea(int prefixKind, int suffixKind, int recordBytes) {
  // The suffix kind fills the low four bits and the prefix kind sits above them: prefix 2 and
  // suffix 3 give 35. A suffix kind of 16 or more would run into the prefix's bits.
  return {.keyArea = static_cast<std::uint32_t>(prefixKind) << 4 | static_cast<std::uint32_t>(suffixKind),
          .blockSize = kChannelsPerBlock,
          .unitBytes = static_cast<std::uint32_t>(recordBytes),
          .areasPerDevice = kKindsPerDevice,
          .keyStartBits = kBlockNumberBits};
}

}  // namespace

void PlaceRecorderTag(CScanTag& record, const AddressTables& tables, const RecorderAddress& a, int deviceNumber) {
  SetTagFields(record, RecorderTagFields{.model = static_cast<std::int16_t>(a.model),
                                         .prefixKind = static_cast<std::int16_t>(a.prefixKind),
                                         .suffixKind = static_cast<std::int16_t>(a.suffixKind),
                                         .subKind = static_cast<std::int16_t>(a.subKind),
                                         .blockKind = static_cast<std::int16_t>(a.blockKind),
                                         .writeCommand = static_cast<std::int16_t>(a.writeCommand),
                                         .position = static_cast<std::int16_t>(a.position),
                                         .suffixNumber = static_cast<std::int16_t>(a.suffixNumber),
                                         .number = a.number,
                                         .group = a.group});
  // A mask of -1 becomes all bits set.
  record.bitMask = static_cast<DWORD>(a.mask);
  const bool measured = a.blockKind == tables.measuredBlock;
  if (measured || a.blockKind == tables.setpointBlock) {
    const int recordBytes = measured ? kMeasuredRecordBytes : tables.setpointRecordBytes;
    const kit::BlockArea area = RecordArea(a.prefixKind, a.suffixKind, recordBytes);
    // The records of 560 channels a block: the start of every model's channels is 0, as its
    // block number is.
    const kit::BlockSpot spot = kit::PlaceInArea(deviceNumber, area, static_cast<std::uint32_t>(a.number - 1));
    kit::SetBlockFields(record, spot, area, recordBytes, true);
    return;
  }
  // A negative block kind turns into a huge index here, so the single comparison with the table's
  // size catches both ends. Such a kind gets length -1, and the tag then keeps its own data size.
  const std::size_t kind = static_cast<std::size_t>(a.blockKind);
  const int length = kind < tables.dataLengths.size() ? tables.dataLengths[kind] : -1;
  kit::SetOwnRead(record, length >= 0 ? length : record.dataSize);
}

ChannelSpan ChannelSpanOf(const CScanTag& record, int recordBytes) {
  const kit::ReadSpan span = kit::ReadSpanOf(record, static_cast<std::uint16_t>(RecorderFieldsOf(record).number - 1),
                                             false, static_cast<std::uint32_t>(recordBytes));
  // The key's bits above the block number are its prefix and suffix kinds.
  const int first = (span.start & ((1u << kBlockNumberBits) - 1)) + 1;
  // A count of 0 is taken as 1, so that the span does not end before it starts: first 21 with a
  // count of 5 gives 21 to 25, with 0 it gives 21 to 21.
  return {.first = first, .last = first + std::max<int>(span.count, 1) - 1};
}

const RecorderTagFields& RecorderFieldsOf(const CScanTag& record) { return TagFields<RecorderTagFields>(record); }
RecorderTagFields& RecorderFieldsOf(CScanTag& record) { return TagFields<RecorderTagFields>(record); }

}  // namespace nx::yokogawa::recorder
