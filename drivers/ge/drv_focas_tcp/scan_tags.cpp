#include "drivers/ge/drv_focas_tcp/scan_tags.h"

#include <algorithm>

#include "common/values/datatype.h"
#include "drivers/ge/drv_focas_tcp/models.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/tag_fields.h"

namespace nx::focas_tcp {

static_assert(ScanTagFields<FocasTagFields>);

FocasTagFields& FieldsOf(CScanTag& record) { return ::TagFields<FocasTagFields>(record); }
const FocasTagFields& FieldsOf(const CScanTag& record) { return ::TagFields<FocasTagFields>(record); }

void SetUpScanTag(CScanTag& record, const AddressCheck& check, const AddressDevice& device, int deviceNumber) {
  const FocasAddress& a = check.address;
  SetTagFields(record, FocasTagFields{.area = a.area,
                                      .model = a.model,
                                      .dataArea = a.dataArea,
                                      .maxRequestSize = device.maxRequestSize,
                                      .number = a.number,
                                      .offsetFirst = a.offsetFirst,
                                      .offsetSecond = a.offsetSecond,
                                      .errorReported = false});
  record.bitMask = static_cast<DWORD>(static_cast<std::uint16_t>(a.bitMask));
  const auto scalar = static_cast<DATATYPE>(ScalarType(check.dataType));
  if (a.area == kAreaToolOffset || a.area == kAreaWorkOffset || a.area == kAreaMacroKept) {
    record.flags.isArray = false;
    kit::SetOwnRead(record, static_cast<int>(GetDataTypeSize(scalar)));
    return;
  }
  // A macro variable takes a 4-byte float of the block; a PMC bit takes the one byte that
  // holds it, so that a bit of an area's last byte is read within the area.
  const int elementSize = IsMacroArea(a.area)          ? 4
                          : scalar == DATATYPE_BOOLEAN ? 1
                                                       : static_cast<int>(GetDataTypeSize(scalar));
  if (a.IsArray()) {
    record.flags.isArray = true;
    record.arrayRows = static_cast<WORD>(a.rows);
    record.arrayColumns = static_cast<WORD>(a.columns);
    kit::SetOwnRead(record, elementSize * a.count);
    return;
  }
  if (a.isString) {
    kit::SetOwnRead(record, a.bit);
    return;
  }
  // A block of MaximumRequestSize bytes, or of MaximumRequestSize / 8 variables of 4 bytes each.
  const bool macro = IsMacroArea(a.area);
  const std::uint32_t perBlock =
      static_cast<std::uint32_t>(std::max(macro ? device.maxRequestSize / 8 : device.maxRequestSize, 1));
  const kit::BlockArea area{
      .keyArea = a.area, .blockSize = perBlock, .unitBytes = macro ? 4u : 1u, .areasPerDevice = 256};
  const kit::BlockSpot spot{.key = kit::BlockKey(deviceNumber, a.area, a.block, 256),
                            .blockStart = a.block * perBlock,
                            .offset = a.byteOffset,
                            .blockUnits = perBlock * area.unitBytes};
  record.flags.isArray = false;
  kit::SetBlockFields(record, spot, area, elementSize, true);
  // A slave device's tags come from its data areas, two of which may hold the same PMC type:
  // a block serves one data area only (0 = the device has none).
  record.blockKey2 = static_cast<DWORD>(a.dataArea + 1);
}

int FirstOfRequest(const CScanTag& record) {
  const FocasTagFields& f = FieldsOf(record);
  if (!record.flags.blockRecord) return f.number;
  const int block = static_cast<int>(record.blockKey1 & 0xFFFF);
  if (IsMacroArea(f.area)) return block * std::max(f.maxRequestSize / 8, 1) + record.offset / 4;
  return block * f.maxRequestSize + record.offset;
}

}  // namespace nx::focas_tcp
