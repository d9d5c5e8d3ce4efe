/*
 * Packs a checked address into a tag's compact fields, sets the record's block fields to match,
 * and unpacks the address again later. ReadAlone settles which tags get a block key and which stay
 * outside the blocks.
 */
#include "drivers/siemens/s5_common/tag_place.h"

#include "drivers/vallib_3/scan/scan_tag.h"

namespace nx::s5 {

S5PlacedAddress PlaceS5Tag(CScanTag& record, const S5Address& a, int driverNumber) {
  S5PlacedAddress f;
  f.area = static_cast<std::uint8_t>(a.area);
  f.format = static_cast<std::uint8_t>(a.format);
  f.dataBlock = a.dataBlock;
  f.bit = a.bit;
  f.number = static_cast<std::uint16_t>(a.number);
  f.mask = a.mask;
  f.blockIndex = static_cast<std::uint16_t>(a.blockIndex);
  f.offset = static_cast<std::uint16_t>(a.offset);
  f.rows = static_cast<std::uint16_t>(a.rows);
  f.columns = static_cast<std::uint16_t>(a.columns);
  f.arrayBytes = a.arrayBytes;
  f.array = a.array ? 1 : 0;
  record.dataSize = static_cast<int>(a.dataSize);
  record.bitMask = a.mask;
  record.flags.bitAddressed = false;
  // The record's data type and f.array must be set by now, as ReadAlone decides on these two.
  if (ReadAlone(f, record)) {
    // The record's own offset becomes 0 here; the true offset survives in f.offset, where
    // S5AddressOf finds it.
    record.blockKey1 = 0;
    record.blockKey2 = 0;
    record.offset = 0;
    record.flags.blockable = false;
    record.arrayRows = static_cast<WORD>(a.rows);
    record.arrayColumns = static_cast<WORD>(a.columns);
    return f;
  }
  record.blockKey1 = BlockKey(a, driverNumber);
  record.blockKey2 = 0;
  record.offset = static_cast<int>(a.offset);
  record.flags.blockable = true;
  return f;
}

// The prefix is not among the kept fields, so it comes back empty; area and format carry its
// meaning.
S5Address S5AddressOf(const S5PlacedAddress& f, const CScanTag& record) {
  S5Address a;
  a.area = static_cast<S5Area>(f.area);
  a.format = static_cast<S5Format>(f.format);
  a.dataBlock = f.dataBlock;
  a.bit = f.bit;
  a.number = f.number;
  a.mask = f.mask;
  a.blockIndex = f.blockIndex;
  // A block record covers several tags, so its place comes from the record and not from the fields
  // of one tag.
  a.offset = record.flags.blockRecord ? static_cast<std::uint32_t>(record.offset) : f.offset;
  a.dataSize = static_cast<std::uint32_t>(record.dataSize);
  a.array = f.array != 0;
  a.rows = f.rows;
  a.columns = f.columns;
  a.arrayBytes = f.arrayBytes;
  return a;
}

bool ReadAlone(const S5PlacedAddress& placed, const CScanTag& record) {
  return placed.array != 0 || record.dataType == DATATYPE_STRING;
}

}  // namespace nx::s5
