#include "drivers/plc_protocols/common/westronics/tag_placement.h"

#include "common/values/datatype.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/vallib_3/scan/scan_tag.h"

namespace nx::westronics {
namespace {

constexpr std::uint32_t kAreasPerDevice = 256;
constexpr std::uint32_t kWideAreaStep = 16;
constexpr int kRegisterBytes = 2;

}  // namespace

void PlaceRecord(const CheckedAddress& a, int deviceNumber, CScanTag& record) {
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
  const bool coils = a.IsCoil();
  const bool wide = a.width == 32;
  const kit::BlockArea area{.keyArea = a.parts.area + (wide ? kWideAreaStep : 0u),
                            .blockSize = a.blockSize,
                            .unitBytes = RegisterBytesOf(a.width),
                            .bitAddressed = coils,
                            .areasPerDevice = kAreasPerDevice};
  int size = 1;
  if (!coils) {
    const bool twoRegisters = GetDataTypeSize(record.dataType) == 4 && !wide && !a.sm100Float;
    size = wide ? 4 : (twoRegisters ? 2 : 1) * kRegisterBytes;
  }
  kit::SetBlockFields(record, kit::PlaceInArea(deviceNumber, area, a.wire), area, size, true);
}

}  // namespace nx::westronics
