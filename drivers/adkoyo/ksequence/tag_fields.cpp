/*
 * Turns a checked address into the driver's part of a scan tag record and decides how the tag is
 * read. An array gets a read of its own; any other tag joins a block shared by tags of the same
 * device and address type.
 */
#include "drivers/adkoyo/ksequence/tag_fields.h"

#include "common/values/datatype.h"
#include "drivers/adkoyo/common/values.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/tag_fields.h"

namespace nx::ksequence {
using adkoyo::ValueBytes;

namespace {

// The key above a block's start: the device number, then the address type.
constexpr std::uint32_t kTypesPerDevice = 256;

}  // namespace

void PlaceTag(CScanTag& record, const KSequenceAddress& address, int driverNumber) {
  // The bit is stored one higher: -1 (no bit) becomes 0 and bit 15 becomes 16. BitNumber() takes
  // the one off again.
  const KSequenceTagFields f{.wordAddress = address.wordAddress,
                             .writeAddress = address.writeAddress,
                             .bitNumber = static_cast<std::int8_t>(address.bitNumber + 1),
                             .typeIndex = address.typeIndex};
  SetTagFields(record, f);
  record.bitMask = address.mask;
  if (address.arrayRows > 0) {
    record.flags.isArray = true;
    record.arrayRows = static_cast<WORD>(address.arrayRows);
    record.arrayColumns = static_cast<WORD>(address.arrayColumns);
    // Sized in bytes, two a word. The return keeps the block fields below from being set for an
    // array.
    kit::SetOwnRead(record, static_cast<int>(2 * address.words));
    return;
  }
  const kit::BlockArea area{
      .keyArea = address.typeIndex, .blockSize = kBlockWords, .unitBytes = 2, .areasPerDevice = kTypesPerDevice};
  // Word 0x4101 falls in the block that starts at 0x4100, the 32-word boundary below it.
  const kit::BlockSpot spot = kit::PlaceInArea(driverNumber, area, address.wordAddress);
  kit::SetBlockFields(record, spot, area, ValueBytes(record), true);
}

const KSequenceTagFields& FieldsOf(const CScanTag& record) { return TagFields<KSequenceTagFields>(record); }

}  // namespace nx::ksequence
