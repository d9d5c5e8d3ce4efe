#include "drivers/siemens/drv_s7_ppi/tag_fields.h"

#include "common/values/datatype.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/tag_fields.h"

namespace nx::s7ppi {
namespace {

// The key above a block's start: the device, then the area (status blocks after the areas).
constexpr std::uint32_t kKeyAreasPerDevice = 2 * kAreaCount;
constexpr std::uint32_t kElementsPerBlock = 16;

}  // namespace

std::uint32_t UnitBytes(PpiArea area, bool status) {
  if (status || area == PpiArea::C) return 2;
  return area == PpiArea::T || area == PpiArea::HC ? 4 : 1;
}

void PlaceTag(CScanTag& record, const PpiAddress& address, int driverNumber) {
  SetTagFields(record, PpiTagFields{.area = address.area,
                                    .status = address.IsStatus(),
                                    .bit = static_cast<std::int8_t>(address.type == DATATYPE_STRING ? -1 : address.bit),
                                    .number = static_cast<std::uint16_t>(address.number)});
  record.bitMask = address.mask;
  const auto size = static_cast<int>(address.dataSize);
  if (address.IsArray()) {
    record.flags.isArray = true;
    record.arrayRows = static_cast<WORD>(address.rows);
    record.arrayColumns = static_cast<WORD>(address.columns);
    kit::SetOwnRead(record, size);
    return;
  }
  if (address.type == DATATYPE_STRING) {
    kit::SetOwnRead(record, size);
    return;
  }
  const std::uint32_t unit = UnitBytes(address.area, address.IsStatus());
  const bool counted = unit > 1;
  const kit::BlockArea area{.keyArea = static_cast<std::uint32_t>(address.area) + (address.IsStatus() ? kAreaCount : 0),
                            .blockSize = counted ? kElementsPerBlock : static_cast<std::uint32_t>(kBlockBufferBytes),
                            .unitBytes = unit,
                            .areasPerDevice = kKeyAreasPerDevice};
  const kit::BlockSpot spot = kit::PlaceInArea(driverNumber & 0xFF, area, address.number);
  kit::SetBlockFields(record, spot, area, counted ? static_cast<int>(unit) : size, true);
}

PpiTagFields& FieldsOf(CScanTag& record) { return TagFields<PpiTagFields>(record); }
const PpiTagFields& FieldsOf(const CScanTag& record) { return TagFields<PpiTagFields>(record); }

}  // namespace nx::s7ppi
