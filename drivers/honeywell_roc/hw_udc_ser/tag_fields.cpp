#include "drivers/honeywell_roc/hw_udc_ser/tag_fields.h"

#include "common/values/datatype.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/tag_fields.h"

namespace nx::udc_ser {
namespace {

constexpr std::uint32_t kAreasPerDevice = 256;
constexpr int kRegisterBytes = 2;

bool Is32Bit(int type) {
  return type == DATATYPE_LONG || type == DATATYPE_DWORD || type == DATATYPE_FLOAT || type == DATATYPE_LBCD;
}

}  // namespace

UdcSerFields& FieldsOf(CScanTag& record) { return TagFields<UdcSerFields>(record); }
const UdcSerFields& FieldsOf(const CScanTag& record) { return TagFields<UdcSerFields>(record); }

protocols::WordOrder OrderOf(const UdcSerFields& fields) { return protocols::WordOrderOf(true, fields.firstWordLow); }

void PlaceTag(const SerialAddress& address, bool firstWordLow, bool zeroBased, int deviceNumber, CScanTag& record) {
  const UdcSerFields& f =
      SetTagFields(record, UdcSerFields{
                               .area = address.area,
                               .readFunction = address.readFunction,
                               .writeFunction = address.writeFunction,
                               .zeroBased = zeroBased,
                               .firstWordLow = firstWordLow,
                               .readBeforeWrite = address.readBeforeWrite,
                               .address = address.wireAddress,
                               .bitMask = static_cast<std::uint16_t>(address.bit >= 0 ? 1u << address.bit : 0u),
                           });
  if (!address.isArray) record.dataType = static_cast<DATATYPE>(address.dataType);
  record.flags.isArray = address.isArray;
  record.arrayRows = address.rows;
  record.arrayColumns = address.columns;
  record.flags.bitAddressed = false;
  if (address.isArray) {
    kit::SetOwnRead(record, static_cast<int>(address.registerCount) * kRegisterBytes);
    return;
  }
  const bool coils = IsCoilArea(f.area);
  const bool wide = Is32Bit(address.dataType);
  const kit::BlockArea area{.keyArea = f.area,
                            .blockSize = address.blockSize,
                            .unitBytes = IsFloatGroup(f.area) ? 4u : 2u,
                            .bitAddressed = coils,
                            .areasPerDevice = kAreasPerDevice};
  const int size = coils ? 1 : (wide ? 2 : 1) * kRegisterBytes;
  kit::SetBlockFields(record, kit::PlaceInArea(deviceNumber, area, f.address), area, size, true);
}

}  // namespace nx::udc_ser
