#include "drivers/plc_protocols/drv_westronics_tcp/tag_fields.h"

#include "drivers/plc_protocols/common/westronics/tag_placement.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/tag_fields.h"

namespace nx::westronics_tcp {

TcpTagFields& FieldsOf(CScanTag& record) { return TagFields<TcpTagFields>(record); }
const TcpTagFields& FieldsOf(const CScanTag& record) { return TagFields<TcpTagFields>(record); }

void PlaceTag(const westronics::CheckedAddress& a, int deviceNumber, CScanTag& record) {
  SetTagFields(record, TcpTagFields{
                           .tcp = {.area = modbus::AreaOfDigit(a.parts.area).value_or(modbus::TcpArea::OutputCoils),
                                   .readFunction = a.readFunction,
                                   .writeFunction = a.writeFunction,
                                   .address = a.wire,
                                   .bitMask = a.IsRegisterBit() ? a.bitMask : std::uint16_t{0},
                                   .firstWordLow = !a.oneBy32Float,
                                   .addressBaseOne = true},
                           .width = static_cast<std::uint8_t>(a.width),
                           .oneBy32Float = a.oneBy32Float,
                       });
  westronics::PlaceRecord(a, deviceNumber, record);
}

}  // namespace nx::westronics_tcp
