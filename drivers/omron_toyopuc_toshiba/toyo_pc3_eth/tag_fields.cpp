/*
 * Turns a parsed address into what the scan record keeps of it and into the way the tag is read. A
 * statistic and an array each get a read of their own; any other tag gets a place in a shared
 * block, found from device, program number, area window and bank marker. PlaceToyopucTag fills the
 * record once, and the later steps get the same fields back through FieldsOf.
 */
#include "drivers/omron_toyopuc_toshiba/toyo_pc3_eth/tag_fields.h"

#include <bit>

#include "drivers/kit/blocks/block_placement.h"
#include "drivers/kit/values/element_type.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/tag_fields.h"

namespace nx::toyopuc::eth {
namespace {

// The device and program numbers share one block key, so a program number has to stay below this
// to keep its blocks apart from another's.
constexpr std::uint32_t kProgramsPerDevice = 8;
// Spans every 16-bit byte address, which lets a multi-point member use its whole byte address as
// its offset in the block.
constexpr std::uint32_t kMultiPointUnits = 0x10000;
constexpr DWORD kNoMask = 0xFFFF;

}  // namespace

// Mask 0x0008 gives 3 and 0x8000 gives 15 % 8 = 7. An empty mask counts 16 zeros and so gives 0,
// the same as bit 0.
unsigned ToyopucTagFields::BitInByte() const { return static_cast<unsigned>(std::countr_zero(mask)) % 8; }

ToyopucTagFields& FieldsOf(CScanTag& record) { return TagFields<ToyopucTagFields>(record); }
const ToyopucTagFields& FieldsOf(const CScanTag& record) { return TagFields<ToyopucTagFields>(record); }

bool IsMultiPointBlock(const CScanTag& block) {
  // Only the low 16 bits are compared, because the device and program numbers are in the key too.
  return block.flags.blockRecord && (block.blockKey1 & 0xFFFF) == kMultiPointKey;
}

void PlaceToyopucTag(CScanTag& record, const ToyopucAddress& parsed, int deviceNumber) {
  // Has to come first: ElementType below works from the record.
  record.dataType = parsed.type;
  if (parsed.statistic) {
    SetTagFields(record, ToyopucTagFields{.statistic = static_cast<std::uint16_t>(*parsed.statistic)});
    record.bitMask = kNoMask;
    kit::SetOwnRead(record, static_cast<int>(GetDataTypeSize(DATATYPE_LONG)));
    return;
  }
  // The bit goes in plus one so that zero can mean none: D0100.3 is kept as 4.
  SetTagFields(record, ToyopucTagFields{.byteAddress = parsed.byteAddress,
                                        .bank = parsed.bank,
                                        .mask = parsed.mask,
                                        .bitAddress = parsed.bitAddress,
                                        .spannedBytes = parsed.spannedBytes,
                                        .program = parsed.program,
                                        .firstBit = parsed.firstBit,
                                        .bitOfWord = static_cast<std::uint8_t>(parsed.bit + 1),
                                        .bitArea = parsed.bitArea,
                                        .multiPoint = parsed.multiPoint});
  record.bitMask = parsed.mask != 0 ? parsed.mask : kNoMask;
  if (parsed.array) {
    record.flags.isArray = true;
    record.arrayRows = static_cast<WORD>(parsed.rows);
    record.arrayColumns = static_cast<WORD>(parsed.columns);
    // The size is that of the values, not of the bytes on the wire: X0006[12] takes 24 bytes here
    // but spans 3 in the controller.
    kit::SetOwnRead(record, static_cast<int>(parsed.arrayBytes));
    return;
  }
  const DATATYPE scalar = kit::ElementType(record);
  // A bit area's Boolean needs just the byte it lies in. A bit of a word takes the full size of a
  // Boolean, two bytes, so that its whole word is in the block.
  const bool bitInByte = scalar == DATATYPE_BOOLEAN && parsed.bitArea;
  const int size = bitInByte ? 1 : static_cast<int>(GetDataTypeSize(scalar));
  // An ordinary tag's offset counts from its window: X0010 at 0x0202 lies at offset 2.
  const kit::BlockSpot spot{
      .key = kit::BlockKey(deviceNumber, parsed.program % kProgramsPerDevice, parsed.blockLow, kProgramsPerDevice),
      .offset = static_cast<int>(parsed.multiPoint ? parsed.byteAddress : parsed.byteAddress % kBlockWindowBytes),
      .blockUnits = parsed.multiPoint ? kMultiPointUnits : kBlockWindowBytes};
  kit::SetBlockFields(record, spot, kit::BlockArea{.unitBytes = 1}, size, true);
  // Keeps apart tags whose first keys agree: #P1-D0100 and #P1-P1000 share device, program and
  // multi-point key, and only the extension mark puts them in two blocks.
  record.blockKey2 = parsed.bankMarker;
}

}  // namespace nx::toyopuc::eth
