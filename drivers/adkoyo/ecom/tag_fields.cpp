#include "drivers/adkoyo/ecom/tag_fields.h"

#include "common/values/datatype.h"
#include "drivers/adkoyo/common/values.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/tag_fields.h"

namespace nx::ecom {
using adkoyo::ValueBytes;

namespace {

// Block key areas: one per area id of the address check (up to 11).
constexpr std::uint32_t kAreasPerDevice = 16;
constexpr std::uint32_t kBitAreaBlockWords = kBlockBits / 16;
constexpr DWORD kNoMask = 0xFFFFFFFFu;

}  // namespace

void PlaceTag(CScanTag& record, const EcomAddress& address, int driverNumber) {
  EcomTagFields f;
  f.wordMemory = address.wordMemory ? 1 : 0;
  f.stringMode = static_cast<std::uint8_t>(address.stringMode);
  f.bitAddress = address.bitAddress;
  record.bitMask = address.mask < 0 ? kNoMask : static_cast<DWORD>(address.mask);
  if (address.Alone()) {
    f.areaBase = address.baseWord;
    f.word = address.baseWord;
    SetTagFields(record, f);
    if (address.Array()) {
      record.flags.isArray = true;
      record.arrayRows = static_cast<WORD>(address.rows);
      record.arrayColumns = static_cast<WORD>(address.columns);
    }
    kit::SetOwnRead(record, static_cast<int>(address.byteCount));
    return;
  }
  // V-memory words are sent as their address + 1; a bit area's from its base word.
  const std::uint32_t blockWords = address.wordMemory ? kBlockWords : kBitAreaBlockWords;
  const std::uint32_t index =
      address.wordMemory ? std::uint32_t{address.segment} * kBlockWords + address.wordOffset : address.wordOffset;
  f.areaBase = address.wordMemory ? 1 : address.baseWord;
  f.word = static_cast<std::uint16_t>(f.areaBase + index);
  SetTagFields(record, f);
  const kit::BlockArea area{
      .keyArea = address.areaId, .blockSize = blockWords, .unitBytes = 2, .areasPerDevice = kAreasPerDevice};
  kit::SetBlockFields(record, kit::PlaceInArea(driverNumber, area, index), area, ValueBytes(record), true);
}

const EcomTagFields& FieldsOf(const CScanTag& record) { return TagFields<EcomTagFields>(record); }

}  // namespace nx::ecom
