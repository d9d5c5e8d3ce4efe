#include "drivers/plc_protocols/drv_westronics_serial/tag_fields.h"

#include "common/values/datatype.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/tag_fields.h"

namespace nx::westronics_serial {
namespace {

constexpr std::uint32_t kAreasPerDevice = 256;
constexpr std::uint32_t kWideAreaStep = 16;
constexpr int kRegisterBytes = 2;

}  // namespace

SerialFields& FieldsOf(CScanTag& record) { return TagFields<SerialFields>(record); }
const SerialFields& FieldsOf(const CScanTag& record) { return TagFields<SerialFields>(record); }

westronics::ValueLayout LayoutOf(const SerialFields& f, std::uint16_t placement) {
  return {.coil = IsCoilArea(f.area),
          .bitMask = f.bitMask,
          .oneBy32Float = f.oneBy32Float,
          .sm100Float = f.sm100Float,
          .placement = placement};
}

void PlaceTag(const westronics::CheckedAddress& a, int deviceNumber, CScanTag& record) {
  const SerialFields& f = SetTagFields(record, SerialFields{
                                                   .area = a.parts.area,
                                                   .readFunction = a.readFunction,
                                                   .writeFunction = a.writeFunction,
                                                   .width = static_cast<std::uint8_t>(a.width),
                                                   .oneBy32Float = a.oneBy32Float,
                                                   .sm100Float = a.sm100Float,
                                                   .address = a.wire,
                                                   .bitMask = a.bitMask,
                                               });
  const bool isArray = a.parts.IsArray();
  record.flags.isArray = isArray;
  record.arrayRows = static_cast<WORD>(isArray ? a.parts.rows : 0);
  record.arrayColumns = static_cast<WORD>(isArray ? a.parts.columns : 0);
  record.flags.bitAddressed = false;
  if (isArray) {
    kit::SetOwnRead(record, static_cast<int>(a.elements) * kRegisterBytes);
    return;
  }
  record.dataType = static_cast<DATATYPE>(a.dataType);
  const bool coils = IsCoilArea(f.area);
  const bool wide = f.width == 32;
  const kit::BlockArea area{.keyArea = f.area + (wide ? kWideAreaStep : 0u),
                            .blockSize = a.blockSize,
                            .unitBytes = RegisterBytes(f),
                            .bitAddressed = coils,
                            .areasPerDevice = kAreasPerDevice};
  int size = 1;
  if (!coils) {
    const bool twoRegisters = GetDataTypeSize(record.dataType) == 4 && !wide && !f.sm100Float;
    size = wide ? 4 : (twoRegisters ? 2 : 1) * kRegisterBytes;
  }
  kit::SetBlockFields(record, kit::PlaceInArea(deviceNumber, area, f.address), area, size, true);
}

}  // namespace nx::westronics_serial
