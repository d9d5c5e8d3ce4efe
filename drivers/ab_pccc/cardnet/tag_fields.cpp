/*
 * Copies a checked PCCC address into the fields of a scan tag and chooses whether the tag is read
 * on its own or as part of a block.
 */
#include "drivers/ab_pccc/cardnet/tag_fields.h"

#include "drivers/ab_pccc/cardnet/addresses.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/tag_fields.h"

namespace nx::cardnet {

TagFields FieldsOf(const pccc::PcccTableAddress& a) {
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
  return f;
}

void PlaceTag(CScanTag& record, const pccc::PcccTableAddress& a, int dataType, int driverNumber) {
  SetTagFields(record, FieldsOf(a));
  record.bitMask = a.address.bitMask;
  // Holds only while the array type codes are numbered from DATATYPE_STRING_ARRAY upwards, with
  // the single-value types below it.
  const bool array = dataType >= DATATYPE_STRING_ARRAY;
  record.flags.isArray = array;
  if (array) {
    record.arrayRows = static_cast<WORD>(a.address.arrayRows);
    record.arrayColumns = static_cast<WORD>(a.address.arrayColumns);
  }
  // The early return keeps arrays and strings out of the blocks; their own read covers readSize
  // bytes.
  if (array || dataType == DATATYPE_STRING) {
    kit::SetOwnRead(record, a.address.readSize);
    return;
  }
  // Tags with equal keys and block starts can share one read, so the key must tell drivers, files
  // and blocks apart.
  const kit::BlockSpot spot{BlockKey(driverNumber, a), a.address.blockStart, a.address.blockOffset,
                            static_cast<std::uint32_t>(a.blockSize)};
  // A value that would cross its block's end is read on its own.
  kit::SetBlockFields(record, spot, kit::BlockArea{.unitBytes = 1}, a.address.readSize, true);
}

}  // namespace nx::cardnet
