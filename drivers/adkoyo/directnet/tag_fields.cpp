/*
 * Turns a checked address into the record fields that decide how a tag is read. PlaceTag stores
 * the driver's own fields first, then either gives an array a read of its own or places the value
 * in a shared block. FieldsOf returns the same driver fields to later readers of the record.
 */
#include "drivers/adkoyo/directnet/tag_fields.h"

#include "common/values/datatype.h"
#include "drivers/adkoyo/common/values.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/tag_fields.h"

namespace nx::directnet {
using adkoyo::ValueBytes;

namespace {

// Block key areas: one per area code of the address check (up to 52).
constexpr std::uint32_t kAreasPerDevice = 64;

}  // namespace

void PlaceTag(CScanTag& record, const DirectNetAddress& address, int driverNumber) {
  DirectNetTagFields f;
  f.dataTypeChar = address.dataTypeChar;
  // A word-addressed DL305 register such as R402 keeps the two-byte unit of the other models.
  const bool byteAddressed = address.protocolModel == kDl305ProtocolModel && !address.wordAddressed;
  f.unitBytes = byteAddressed ? 1 : 2;
  // A byte-addressed odd register starts at its own byte; a word-addressed one inside its word.
  f.oddByte = address.oddByte && !byteAddressed ? 1 : 0;
  f.byteAccess = address.byteAccess ? 1 : 0;
  const std::uint32_t page = std::uint32_t{address.page} << 8;
  // R2 has base 1 and offset 1, so it starts at byte 1 + 2 * 1 = 3; a word reference adds its
  // offset undoubled.
  f.start = static_cast<std::uint16_t>(byteAddressed ? page + address.base + address.offset * 2u + address.oddByte
                                                     : page + address.base + address.offset);
  f.areaCode = static_cast<std::uint16_t>(address.areaCode);
  SetTagFields(record, f);
  record.bitMask = static_cast<DWORD>(address.bitMask);
  if (address.arrayBytes > 0) {
    record.flags.isArray = true;
    record.arrayRows = static_cast<WORD>(address.arrayRows);
    record.arrayColumns = static_cast<WORD>(address.arrayColumns);
    kit::SetOwnRead(record, address.arrayBytes);
    return;
  }
  // A block covers the same 64 bytes either way: 32 units of a word or 64 units of a byte.
  const kit::BlockArea area{.keyArea = f.areaCode,
                            .blockSize = kBlockWords * 2 / f.unitBytes,
                            .unitBytes = f.unitBytes,
                            .areasPerDevice = kAreasPerDevice};
  const kit::BlockSpot spot = kit::PlaceInArea(driverNumber, area, f.start);
  kit::SetBlockFields(record, spot, area, ValueBytes(record) + f.oddByte, true);
}

const DirectNetTagFields& FieldsOf(const CScanTag& record) { return TagFields<DirectNetTagFields>(record); }

}  // namespace nx::directnet
