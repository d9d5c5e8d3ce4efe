/*
 * Turns a checked TIWAY address into the driver fields and read placement of a scan tag record,
 * and gives the byte layout of each memory type's elements. PlaceTiwayTag sends a tag down one of
 * three paths: a system tag, an array or task-form tag with a read of its own, or a tag that
 * shares a block. ElementKindOf is the base of the size and offset helpers, so a change there
 * moves every block's layout. MemoryTypeOf and SystemTagOf later find the table row again from the
 * numbers that PlaceTiwayTag stored.
 */
#include "drivers/ti505/hiunet/tag_fields.h"

#include "drivers/kit/blocks/block_placement.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/tag_fields.h"

namespace nx::ti505 {
namespace {

// The key's areas of a device: its memory types, and those of its macros.
constexpr std::uint32_t kKeyAreasPerDevice = 256;
// The adapter's query answers: one block for the channel, under a device number no device has.
constexpr int kSystemKeyDevice = 255;
// Set on the memory type in a macro block's key, so that macro 5 on type 10 (key type 138) can't
// share a block with ordinary type 10 elements that start at 5.
constexpr std::uint8_t kMacroKeyBit = 0x80;
constexpr std::uint32_t kPointsPerWord = 16;

DWORD BlockKeyOf(int device, std::uint8_t memoryType, std::uint32_t start) {
  return kit::BlockKey(device, memoryType, start, kKeyAreasPerDevice);
}

// A lone Boolean takes the whole word that holds its bit, 4 bytes for a wide element and otherwise
// 2, because the mask picks the bit out afterwards. An array takes its scalar size times its
// elements: 8 words give 16 bytes.
int ValueBytes(const _tagTIWAYADDRESS& address, TiwayElementKind kind) {
  const auto type = ScalarType(static_cast<DATATYPE>(address.dataType));
  if (address.IsArray()) return GetDataTypeSize(type) * static_cast<int>(address.Elements());
  if (type == DATATYPE_BOOLEAN) return kind == TiwayElementKind::Wide ? 4 : 2;
  return GetDataTypeSize(type);
}

}  // namespace

TiwayElementKind ElementKindOf(const TiwayMemoryType& type) {
  switch (type.group) {
    case TiwayGroup::Status:
    case TiwayGroup::Flags32:
    case TiwayGroup::FloatVariable:
    case TiwayGroup::SingleFloat:
      return TiwayElementKind::Wide;
    case TiwayGroup::DrumByte:
      return TiwayElementKind::Byte;
    case TiwayGroup::Discrete:
      return TiwayElementKind::Discrete;
    default:
      return TiwayElementKind::Word;
  }
}

std::uint32_t ElementBytesOf(TiwayElementKind kind) {
  switch (kind) {
    case TiwayElementKind::Wide:
      return 4;
    case TiwayElementKind::Byte:
      return 1;
    default:
      return 2;
  }
}

// For points the division drops the place within the word, which the bit mask carries: point
// offset 35 gives 35 / 16 * 2 = 4. A wide element at offset 3 gives 12.
std::uint32_t ElementByteOffset(const TiwayMemoryType& type, std::uint32_t elementOffset) {
  const TiwayElementKind kind = ElementKindOf(type);
  return kind == TiwayElementKind::Discrete ? elementOffset / kPointsPerWord * 2 : elementOffset * ElementBytesOf(kind);
}

bool IsTaskForm(const TiwayMemoryType& type) { return type.family != kNoTiwayCode; }

void PlaceTiwayTag(CScanTag& record, const _tagTIWAYADDRESS& address, int driverNumber) {
  TiwayTagFields fields;
  // A zero left in lastCodes would read as a reported code 0, so the codes are set to
  // kNoErrorReported before the fields are stored.
  fields.ResetCodes();
  fields.number = address.number;
  fields.mask = address.mask;
  record.bitMask = address.mask;
  if (address.systemTag != nullptr) {
    const TiwaySystemTag& tag = *address.systemTag;
    fields.memoryType = kTiwaySystemMemoryType;
    fields.systemGroup = tag.group;
    // The row is the distance from the table's start, so address.systemTag must point into
    // TiwaySystemTags() itself and not at a copy.
    fields.systemRow = static_cast<std::uint8_t>(&tag - TiwaySystemTags().data());
    fields.systemItem = tag.item;
    fields.dataOffset = tag.offset;
    // Indexes count from 1 and take one byte each: number 3 adds 2.
    fields.indexOffset = tag.Indexed() ? address.number - 1 : 0;
    const int size = GetDataTypeSize(static_cast<DATATYPE>(address.dataType));
    SetTagFields(record, fields);
    if (tag.group != kTiwayQueryGroup) {
      kit::SetOwnRead(record, size);
      return;
    }
    const kit::BlockSpot spot{.key = BlockKeyOf(kSystemKeyDevice, kTiwaySystemMemoryType, tag.item),
                              .offset = static_cast<int>(fields.dataOffset + fields.indexOffset),
                              .blockUnits = tag.replyBytes};
    kit::SetBlockFields(record, spot, kit::BlockArea{}, size, true);
    return;
  }

  const TiwayMemoryType& type = *address.type;
  const TiwayElementKind kind = ElementKindOf(type);
  fields.memoryType = static_cast<std::uint8_t>(TiwayMemoryTypeNumber(type));
  const int size = ValueBytes(address, kind);
  if (address.macro >= 0) {
    fields.macroTag = true;
    fields.macro = static_cast<std::uint16_t>(address.macro);
    fields.dataOffset = ElementByteOffset(type, address.offset);
  }
  // A macro tag that is an array leaves here too, with its macro number and data offset already
  // set.
  if (address.IsArray() || IsTaskForm(type)) {
    if (address.IsArray()) {
      record.flags.isArray = true;
      record.arrayRows = static_cast<WORD>(address.rows);
      record.arrayColumns = static_cast<WORD>(address.columns);
    }
    fields.blockFirst = address.number;
    SetTagFields(record, fields);
    kit::SetOwnRead(record, size);
    return;
  }
  kit::BlockSpot spot;
  if (type.group == TiwayGroup::DrumPreset) {
    // The steps of a drum are one block: the drum's presets, read from the drum's number.
    fields.blockFirst = address.number;
    fields.dataOffset = static_cast<std::uint32_t>(address.bit - 1) * 2;
    spot.key = BlockKeyOf(driverNumber, fields.memoryType, address.number & 0xFFFF);
    spot.offset = static_cast<int>(fields.dataOffset);
    spot.blockUnits = kTiwayDrumBytes;
  } else if (fields.macroTag) {
    spot.key = BlockKeyOf(driverNumber, static_cast<std::uint8_t>(fields.memoryType | kMacroKeyBit), fields.macro);
    spot.offset = static_cast<int>(fields.dataOffset);
    spot.blockUnits = address.macroBytes;
  } else {
    // Stepping back by the offset gives tags of one run the same key: numbers 70 and 75 at offsets
    // 5 and 10 both give 65.
    fields.blockFirst = address.number - address.offset;
    spot.key = BlockKeyOf(driverNumber, fields.memoryType, fields.blockFirst & 0xFFFF);
    spot.offset = static_cast<int>(ElementByteOffset(type, address.offset));
    spot.blockUnits = kind == TiwayElementKind::Discrete ? type.block / 8 : type.block * ElementBytesOf(kind);
  }
  SetTagFields(record, fields);
  kit::SetBlockFields(record, spot, kit::BlockArea{}, size, true);
}

TiwayTagFields& FieldsOf(CScanTag& record) { return TagFields<TiwayTagFields>(record); }
const TiwayTagFields& FieldsOf(const CScanTag& record) { return TagFields<TiwayTagFields>(record); }

// Only for fields whose IsSystem() is false: a system tag's memoryType is the marker 255, not a
// row.
const TiwayMemoryType& MemoryTypeOf(const TiwayTagFields& fields) { return TiwayMemoryTypes()[fields.memoryType]; }
const TiwaySystemTag& SystemTagOf(const TiwayTagFields& fields) { return TiwaySystemTags()[fields.systemRow]; }

}  // namespace nx::ti505
