/*
 * Converts a checked address into what the scan engine needs: the driver's own fields, the bit
 * mask and the place of the tag's data. An array gets a read of its own, while other tags get a
 * block key, a byte offset and a size. CcmReadHeader later reverses this arithmetic, so the units
 * here and there must change together.
 */
#include "drivers/ge/drv_ge_ccm/tag_fields.h"

#include "common/values/datatype.h"
#include "drivers/ge/drv_ge_ccm/models.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/tag_fields.h"

namespace nx::ge::ccm {
namespace {

constexpr std::uint32_t kBlockBytes = 128;

char ReadCharacter(int memoryType) { return memoryType == kCcmI ? '2' : memoryType == kCcmQ ? '3' : '1'; }

int ValueBytes(int type) { return static_cast<int>(GetDataTypeSize(static_cast<DATATYPE>(type))); }

}  // namespace

void PlaceCcmTag(CScanTag& record, const CcmAddress& a, int modelIndex, int deviceNumber) {
  const bool registers = a.memoryType == kCcmR || a.memoryType == kCcmRString;
  CcmTagFields f;
  f.memoryType = a.memoryType;
  f.targetAddress = a.targetAddress;
  f.readCharacter = ReadCharacter(a.memoryType);
  f.stringLength = a.stringLength;
  f.group = a.group;
  f.model = modelIndex;
  f.bitOfRegister = a.bit >= 0;
  f.wordRange = a.group >= 0 || (modelIndex == kCcmSeriesSix && !registers && a.targetAddress > kCcmGroupLimit);
  SetTagFields(record, f);
  record.bitMask = a.bitMask;
  if (a.array) {
    record.flags.isArray = true;
    record.arrayRows = static_cast<WORD>(a.rows);
    record.arrayColumns = static_cast<WORD>(a.columns);
    kit::SetOwnRead(record, static_cast<int>(a.rows * a.columns) * ValueBytes(a.dataType));
    return;
  }
  int offset = static_cast<int>(a.offsetInWindow);
  int size = a.dataType == DATATYPE_BOOLEAN && !registers ? 1 : ValueBytes(a.dataType);
  if (registers) {
    offset *= 2;
    if (a.memoryType == kCcmRString) size = a.stringLength;
  } else if (f.wordRange) {
    offset /= 8;
    if (a.dataType == DATATYPE_BOOLEAN) {
      // A bit is read with its whole 16-bit word, so the offset is rounded down to an even byte:
      // I1033 has bit offset 8, byte 1, and becomes byte 0 with size 2.
      offset -= offset % 2;
      size = 2;
    }
  }
  // Two areas a memory type: its grouped and its plain windows.
  const std::uint32_t area = static_cast<std::uint32_t>(a.memoryType) << 1 | (a.group >= 0 ? 1u : 0u);
  // The area bit is needed because equal bases can mean different addresses: base 1 starts at bit
  // 1 in a plain byte window but at bit 65 in a group window.
  const kit::BlockSpot spot{
      .key = kit::BlockKey(deviceNumber < 0 ? 255 : deviceNumber, area, a.windowBase & 0xFFFF, 256),
      .blockStart = a.windowBase,
      .offset = offset,
      .blockUnits = kBlockBytes};
  kit::SetBlockFields(record, spot, kit::BlockArea{}, size, true);
}

// The reference leads into the record itself, so a change made through it stays with the tag.
CcmTagFields& CcmFieldsOf(CScanTag& record) { return TagFields<CcmTagFields>(record); }
const CcmTagFields& CcmFieldsOf(const CScanTag& record) { return TagFields<CcmTagFields>(record); }

}  // namespace nx::ge::ccm
