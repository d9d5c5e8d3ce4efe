#include "drivers/omron_toyopuc_toshiba/common/fins/fins_tag_fields.h"

#include <algorithm>

#include "drivers/kit/blocks/block_placement.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/tag_fields.h"

namespace nx::omron {
namespace {

constexpr DWORD kBlockBits = 0x7FFF;
// The key's areas of a device: every kind of area (under 32) with its sixteen banks.
constexpr std::uint32_t kKeyAreasPerDevice = 32 * 16;

// A key's area: the area's kind and the bank (sixteen a kind).
DWORD BlockKeyOf(const FinsAddress& address, int driverNumber) {
  const auto bank = static_cast<DWORD>(std::max(address.bank, 0)) & 0x0F;
  return kit::BlockKey(driverNumber, static_cast<DWORD>(address.area->kind) << 4 | bank, address.block & kBlockBits,
                       kKeyAreasPerDevice);
}

}  // namespace

void PlaceFinsTag(CScanTag& record, const FinsAddress& address, int driverNumber) {
  FinsTagFields fields;
  fields.element = static_cast<std::uint16_t>(address.element);
  fields.requestElements = static_cast<std::uint16_t>(address.requestElements);
  fields.blockElement = static_cast<std::uint16_t>(address.area->base + address.block * address.requestElements);
  fields.bitOrLength = static_cast<std::int16_t>(address.bitOrLength);
  fields.wordCode = address.wordCode;
  fields.bitCode = address.bitCode;
  fields.family = address.family;
  fields.stringOrder = address.IsString() ? address.stringOrder : FinsStringOrder::None;
  fields.byteWide = address.area->IsBitArea();
  fields.wideArea = address.area->IsWide();
  fields.bcdSuffix = address.bcdSuffix;
  fields.singleItem = address.IsSingleItem();
  SetTagFields(record, fields);
  record.bitMask = address.mask;

  if (address.IsArray()) {
    record.flags.isArray = true;
    record.arrayRows = static_cast<WORD>(address.rows);
    record.arrayColumns = static_cast<WORD>(address.columns);
    kit::SetOwnRead(record, static_cast<int>(address.arrayBytes));
    return;
  }
  if (address.IsString()) {
    record.bitMask = 0;
    kit::SetOwnRead(record, address.bitOrLength);
    return;
  }
  const DATATYPE type = ScalarType(address.type);
  const auto size = static_cast<int>(FinsValueBytes(type, ValueFormOf(record)));
  if (fields.singleItem) {
    record.bitMask = 0;
    kit::SetOwnRead(record, size);
    return;
  }
  kit::BlockSpot spot;
  spot.key = BlockKeyOf(address, driverNumber);
  spot.offset = static_cast<int>(address.offset * fields.ElementBytes());
  spot.blockUnits = address.requestElements * fields.ElementBytes();
  kit::SetBlockFields(record, spot, kit::BlockArea{}, size, true);
}

FinsTagFields& FinsFieldsOf(CScanTag& record) { return TagFields<FinsTagFields>(record); }
const FinsTagFields& FinsFieldsOf(const CScanTag& record) { return TagFields<FinsTagFields>(record); }

FinsValueForm ValueFormOf(const CScanTag& record) {
  const FinsTagFields& fields = FinsFieldsOf(record);
  return {.byteWide = fields.byteWide,
          .wideArea = fields.wideArea,
          .bcdSuffix = fields.bcdSuffix,
          .mask = record.bitMask == 0xFFFFFFFFu ? 0 : record.bitMask};
}

FinsReadSpan ReadSpanOf(const CScanTag& record) {
  const FinsTagFields& fields = FinsFieldsOf(record);
  const std::uint32_t unit = fields.ElementBytes();
  const auto bytes = static_cast<std::uint32_t>(std::max(record.dataSize, 0));
  FinsReadSpan span;
  span.element =
      record.flags.blockRecord
          ? static_cast<std::uint16_t>(fields.blockElement + static_cast<std::uint32_t>(record.offset) / unit)
          : fields.element;
  span.count = static_cast<std::uint16_t>((bytes + unit - 1) / unit);
  return span;
}

}  // namespace nx::omron
