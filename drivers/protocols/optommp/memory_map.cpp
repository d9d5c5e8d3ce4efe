/*
 * Turns an item code, point and module into the addresses for reading and writing it. PlaceOf
 * picks the item's family, and the builders above it yield either a block with the value's offset
 * inside or an address read alone; the Written helpers then add where a write goes. Points and
 * modules are used as given, so they must already lie within the item's ranges in the table. A
 * code that no earlier branch takes is handled as one of the last seven items.
 */
#include "drivers/protocols/optommp/memory_map.h"

#include "drivers/protocols/optommp/items.h"

namespace nx::protocols::optommp {
namespace {

constexpr std::uint32_t kPointMaskBytes = 8;
constexpr std::uint32_t kStringRecordBytes = 130;

// The byte of each PID item in its loop's record: the 128-byte records of the loop's variables,
// or the 80-byte records of its computed values, counters and status.
struct PidField {
  bool shortRecord = false;
  std::uint32_t offset = 0;
};
// Indexed by item code less kPidFirst, so the rows follow the item table's order: PID_STATUS is 46
// - 35 = 11, the field at byte 44 of the short record.
constexpr PidField kPidFields[] = {
    {false, 100}, {false, 104}, {false, 12}, {false, 8},               // CV_IN, CV_SP, CV_OUT, CV_FF
    {true, 0},    {true, 4},    {true, 8},   {true, 12},  {true, 16},  // CV_ERROR .. CV_INTEGRAL
    {false, 0},   {false, 4},                                          // LSV_IN, LSV_SP
    {true, 44},   {true, 48},   {true, 52},                            // STATUS, STATUS_ON, STATUS_OFF
    {false, 16},  {false, 20},  {false, 24}, {false, 28},              // TUNE_P, TUNE_I, TUNE_D, TUNE_FF
    {false, 32},  {false, 36},                                         // CFG_MAX_OUT, CFG_MIN_OUT
    {false, 56},  {false, 60},  {false, 64},                           // CFG_SCAN_TIME, CFG_LOW_RANGE, CFG_HI_RANGE
    {false, 80},  {false, 84},                                         // CFG_ALG, CFG_MAN_MODE
    {false, 88},  {false, 92},  {false, 96},                           // CFG_FLAGS, CFG_FLAGS_ON, CFG_FLAGS_OFF
    {false, 68},  {false, 72},  {false, 76},                           // CFG_MM_IN, CFG_MM_SP, CFG_MM_OUT
    {false, 40},  {false, 44},  {false, 48}, {false, 52},              // SCALE_IN_LOW .. SCALE_OUT_HI
    {true, 40},                                                        // SCAN_COUNTER
};
// Compares only the number of rows; two rows in the wrong order would still compile and give wrong
// addresses.
static_assert(std::size(kPidFields) == code::kPidLast - code::kPidFirst + 1);

// Records of `recordBytes` grouped `perBlock` to a block of the page size `pageBytes`: the block
// of record `index`, and the field at `field` in the record, written where it is read.
ItemPlace InRecords(std::uint32_t base, std::uint32_t pageBytes, std::uint32_t recordBytes, std::uint32_t perBlock,
                    std::uint32_t index, std::uint32_t field) {
  ItemPlace place;
  // The page may be larger than the records in it. Loop 13 with 80-byte records, twelve to a page,
  // lies in block 1 at base + 1024, at offset 80 + field, and the block is 960 of the page's 1024
  // bytes.
  place.block = ItemBlock{.base = base + pageBytes * (index / perBlock),
                          .size = recordBytes * perBlock,
                          .offset = recordBytes * (index % perBlock) + field};
  return place;
}

// Words of 4 bytes, 256 to a 1024-byte block.
ItemPlace InWords(std::uint32_t base, std::uint32_t words, std::uint32_t index) {
  ItemPlace place;
  // Index 300 falls in the second block at offset 4 * 44 = 176. The word count sets only the
  // block's size and does not limit the index, so the extended scratch items can pass 1024 and
  // still index up to 9215.
  place.block = ItemBlock{
      .base = base + 1024 * (index / 256), .size = 4 * (words < 256 ? words : 256), .offset = 4 * (index % 256)};
  return place;
}

// The value is the whole 8-byte mask, so every point of an item shares one place and MaskBitOf
// finds the point's bit.
ItemPlace PointMask(std::uint32_t base, std::uint32_t size, std::uint32_t offset) {
  ItemPlace place;
  place.block = ItemBlock{.base = base, .size = size, .offset = offset};
  place.valueBytes = kPointMaskBytes;
  return place;
}

// Used for the items that a read clears. They get no block, since reading a block would clear the
// neighbouring points too.
ItemPlace ReadAlone(std::uint32_t address) {
  ItemPlace place;
  place.readAddress = address;
  return place;
}

ItemPlace WrittenAt(ItemPlace place, std::uint32_t address) {
  place.writeAddress = address;
  return place;
}

ItemPlace WrittenOnOff(ItemPlace place, std::uint32_t on, std::uint32_t off) {
  place.onAddress = on;
  place.offAddress = off;
  return place;
}

ItemPlace WrittenAtSelf(ItemPlace place) {
  // The place must already have a block, as those from InRecords do.
  place.writeAddress = place.block->base + place.block->offset;
  return place;
}

ItemPlace PidPlace(int itemCode, std::uint32_t loop) {
  const PidField field = kPidFields[itemCode - code::kPidFirst];
  const ItemPlace place = field.shortRecord ? InRecords(0xF2000000, 1024, 80, 12, loop, field.offset)
                                            : InRecords(0xF2100000, 1024, 128, 8, loop, field.offset);
  // A loop's 80-byte record is written where it is read: its group of twelve records, not
  // 80 bytes a loop from the start.
  return ItemAt(itemCode).access == ItemAccess::ReadOnly ? place : WrittenAtSelf(place);
}

ItemPlace HddPlace(int itemCode, std::uint32_t point, std::uint32_t module) {
  // The point items and the bank items use the same masks in the same order, so both reduce to
  // forms 0 to 4: state, the two latches and the two latch clears.
  const bool bank = itemCode >= code::kHddBankState;
  const int form = bank ? itemCode - code::kHddBankState : itemCode - code::kHddState;
  (void)point;
  switch (form) {
    case 0:
    case 1:
    case 2: {
      // Each module takes 64 bytes and sixteen modules fill the block. Module 2's on-latch mask is
      // at 128 + 8 = 136.
      ItemPlace place = PointMask(0xF1808000, 1024, 64 * module + 8 * static_cast<std::uint32_t>(form));
      if (form == 0) {
        place.writeAddress = 0xF180C000 + 64 * module;
        place.mask = MaskForm::OnOff;
      }
      return place;
    }
    default: {
      // The clear items are write-only, so they get a write address and no block. Form 4 on module
      // 2 gives 0xF180A000 + 64 + 8.
      ItemPlace place;
      place.writeAddress = 0xF180A000 + 32 * module + (form == 3 ? 0 : 8);
      place.mask = MaskForm::Clear;
      return place;
    }
  }
}

}  // namespace

ItemPlace PlaceOf(int itemCode, std::uint32_t p, std::uint32_t m) {
  using namespace code;
  if (itemCode >= kPidFirst && itemCode <= kPidLast) return PidPlace(itemCode, p);
  // The upper bound stops at the latch clears: the two counters, codes 76 and 77, have layouts of
  // their own further down.
  if ((itemCode >= kHddState && itemCode <= kHddState + 4) || (itemCode >= kHddBankState && itemCode <= kHddBankLast)) {
    return HddPlace(itemCode, p, m);
  }
  const auto c = static_cast<std::uint32_t>(itemCode);
  switch (itemCode) {
    case 0:
    case 1:
    case 2:
    case 3: {
      // The four masks share one 32-byte block, so a single read serves them all; ACTIVECOUNTER's
      // is at offset 24.
      const ItemPlace place = PointMask(0xF0400000, 32, 8 * c);
      if (itemCode == kState) return WrittenOnOff(place, 0xF0900000 + 64 * p, 0xF0900004 + 64 * p);
      if (itemCode == kActiveCounter) return WrittenOnOff(place, 0xF0900008 + 64 * p, 0xF090000C + 64 * p);
      return place;
    }
    case 4:
      return InWords(0xF0400100, 64, p);
    case 5:
      // Values are read in one area and written in another: point 3 is read at offset 12 of the
      // block and written at 0xF070000C.
      return WrittenAt(InWords(0xF0600000, 64, p), 0xF0700000 + 4 * p);
    case 6:
      return WrittenAt(InWords(0xF0600100, 64, p), 0xF0700100 + 4 * p);
    case 7:
      return InWords(0xF0600200, 64, p);
    case 8:
      return InWords(0xF0600300, 64, p);
    case 9:
      return ReadAlone(0xF0F00100 + 4 * p);
    case 10:
      return ReadAlone(0xF0F00200 + 4 * p);
    case 11:
      return ReadAlone(0xF0F00000 + 4 * p);
    case 12:
      return ReadAlone(0xF0F80000 + 4 * p);
    case 13:
      return ReadAlone(0xF0F80100 + 4 * p);
    case 29: {
      ItemPlace place = PointMask(0xF0D80000, kPointMaskBytes, 0);
      place.writeAddress = 0xF0D80400;
      place.mask = MaskForm::OnOff;
      return place;
    }
    case 30:
      return WrittenAt(InWords(0xF0D81000, 1024, p), 0xF0D81000 + 4 * p);
    case 31:
      return WrittenAt(InWords(0xF0D82000, 1024, p), 0xF0D82000 + 4 * p);
    case 32: {
      // Each string's record is a block of its own: eight of them would pass the read buffer.
      ItemPlace place;
      const std::uint32_t address = 0xF0D83000 + kStringRecordBytes * p;
      place.block = ItemBlock{.base = address, .size = kStringRecordBytes, .offset = 0};
      place.valueBytes = kStringRecordBytes;
      return WrittenAt(place, address);
    }
    case 33:
      // The write base is 0x1000 lower because the point isn't reduced there: point 1024 gives
      // 0xF0D9F000 + 0x1000 = 0xF0DA0000, the address it is read from.
      return WrittenAt(InWords(0xF0DA0000, 1024, p - 1024), 0xF0D9F000 + 4 * p);
    case 34:
      return WrittenAt(InWords(0xF0DC0000, 1024, p - 1024), 0xF0DBF000 + 4 * p);
    case 87:
      return ReadAlone(0xF01D4000 + 12 * p);
    case 88:
      return ReadAlone(0xF01D4004 + 12 * p);
    default:
      break;
  }
  if (itemCode >= kAlarmHiState && itemCode < kModuleType) {
    // High alarm fields start at byte 32 of the point's record and low alarm fields at 64, so
    // ALARM_LO_SETPOINT, code 20, is at 64 + 4 * 2 = 72.
    const std::uint32_t k = itemCode < kAlarmLoState ? 32 + 4 * (c - 14) : 64 + 4 * (c - 18);
    const ItemPlace place = InRecords(0xF1100000, 1024, 128, 8, p, k);
    return ItemAt(itemCode).access == ItemAccess::ReadOnly ? place : WrittenAt(place, 0xF1100000 + 128 * p + k);
  }
  if (itemCode >= kModuleType && itemCode < kSpBit) {
    const std::uint32_t k = 4 * (c - kModuleType);
    const ItemPlace place = InRecords(0xF0C00000, 1024, 64, 16, p, k);
    return ItemAt(itemCode).access == ItemAccess::ReadOnly ? place : WrittenAt(place, 0xF0C00000 + 64 * p + k);
  }
  if (itemCode == kHddCounter) {
    ItemPlace place;
    // A module has 64 counter slots and a block holds four modules. Module 5, point 3 is in the
    // block at 0xF1809400, at offset 4 * (3 + 64) = 268.
    place.block = ItemBlock{.base = 0xF1809000 + 1024 * (m / 4), .size = 1024, .offset = 4 * (p + 64 * (m % 4))};
    return place;
  }
  if (itemCode == kHddCounterReadClear) return ReadAlone(0xF180B000 + 256 * m + 4 * p);
  // Codes 83 to 86 are four words in a row in the record, and only the first two get a write
  // address.
  if (itemCode >= kEu4096 && itemCode < kEu4096 + 4) {
    const ItemPlace place = InRecords(0xF0260000, 1024, 64, 16, p, 4 * (c - kEu4096));
    if (itemCode == kEu4096) return WrittenAt(place, 0xF02A0000 + 64 * p);
    if (itemCode == kEu4096 + 1) return WrittenAt(place, 0xF02A0004 + 64 * p);
    return place;
  }
  const std::uint32_t k = 4 * (c - kModuleType4096);
  // Five 192-byte records fill a 960-byte page exactly, so the blocks join without gaps. Point 7
  // is read at 960 + 384 + k, which equals the 192 * 7 + k it is written at.
  const ItemPlace place = InRecords(0xF0100000, 960, 192, 5, p, k);
  return ItemAt(itemCode).access == ItemAccess::ReadOnly ? place : WrittenAt(place, 0xF0100000 + 192 * p + k);
}

MaskBit MaskBitOf(std::uint32_t point, std::uint32_t maskBytes) {
  // Bytes run from the highest points to the lowest, so point 0 is in the last byte. Point 10 of
  // an 8-byte mask is byte 8 - 1 - 1 = 6, bit 2. The point must be below eight times the mask's
  // bytes, or the subtraction wraps.
  return {.byte = maskBytes - point / 8 - 1, .bit = static_cast<std::uint8_t>(point % 8)};
}

}  // namespace nx::protocols::optommp
