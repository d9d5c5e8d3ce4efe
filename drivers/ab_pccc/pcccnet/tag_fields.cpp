#include "drivers/ab_pccc/pcccnet/tag_fields.h"

#include "drivers/ab_pccc/pcccnet/addresses.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/tag_fields.h"

namespace nx::pcccnet {

const TagFields& FieldsOf(const CScanTag& record) { return ::TagFields<TagFields>(record); }
bool IsBitArray(const CScanTag& record) { return FieldsOf(record).bitArrayStart >= 0; }
TagFields& FieldsOf(CScanTag& record) { return ::TagFields<TagFields>(record); }

void PlaceTag(CScanTag& record, const pccc::PcccTableAddress& a, int dataType, int driverNumber) {
  TagFields f;
  f.model = static_cast<std::uint8_t>(a.address.model);
  f.levelMask = a.levelMask;
  f.readModifyWrite = a.readModifyWrite;
  f.bitMask = a.address.bitMask;
  f.readSize = a.address.readSize;
  f.fileTypeCode = a.address.fileTypeCode;
  f.fileNumber = a.address.frameFileNumber;
  f.element = a.address.frameElement;
  f.subElementOffset = a.address.subElementOffset;
  f.oddLength = a.address.oddLength;
  f.elementSize = static_cast<std::uint16_t>(a.elementSize);
  f.blockSize = static_cast<std::uint16_t>(a.blockSize);
  const bool bits = dataType == DATATYPE_BOOLEAN_ARRAY;
  if (bits) f.bitArrayStart = static_cast<std::int8_t>(a.address.bit);
  SetTagFields(record, f);
  record.bitMask = a.address.bitMask;
  const bool array = dataType >= DATATYPE_STRING_ARRAY;
  record.flags.isArray = array;
  if (array) {
    record.arrayRows = static_cast<WORD>(a.address.arrayRows);
    record.arrayColumns = static_cast<WORD>(a.address.arrayColumns);
  }
  if (array || dataType == DATATYPE_STRING) {
    // Boolean elements take two bytes each in the tag's data.
    kit::SetOwnRead(record, bits ? 2 * a.address.elementCount : a.address.readSize);
    return;
  }
  const kit::BlockSpot spot{BlockKey(driverNumber, a), a.address.blockStart, a.address.blockOffset,
                            static_cast<std::uint32_t>(a.blockSize)};
  // A value that would cross its block's end is read on its own.
  kit::SetBlockFields(record, spot, kit::BlockArea{.unitBytes = 1}, a.address.readSize, true);
}

}  // namespace nx::pcccnet
