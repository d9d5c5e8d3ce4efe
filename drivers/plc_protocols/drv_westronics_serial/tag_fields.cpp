/*
 * Moves a checked address into a scan tag record and gives typed access to the driver's part of
 * it. PlaceTag fills the fields, which the request builders later read through FieldsOf.
 */
#include "drivers/plc_protocols/drv_westronics_serial/tag_fields.h"

#include "drivers/plc_protocols/common/westronics/tag_placement.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/tag_fields.h"

namespace nx::westronics_serial {

SerialFields& FieldsOf(CScanTag& record) { return TagFields<SerialFields>(record); }
const SerialFields& FieldsOf(const CScanTag& record) { return TagFields<SerialFields>(record); }

// The placement is a parameter because the record does not hold it; it belongs to the device's
// settings object.
westronics::ValueLayout LayoutOf(const SerialFields& f, std::uint16_t placement) {
  return {.coil = IsCoilArea(f.area),
          .bitMask = f.bitMask,
          .oneBy32Float = f.oneBy32Float,
          .sm100Float = f.sm100Float,
          .placement = placement};
}

void PlaceTag(const westronics::CheckedAddress& a, int deviceNumber, CScanTag& record) {
  // Replaces all the fields at once. Those not named here return to their defaults, so a record
  // placed again forgets its last coil span and its logged failure.
  SetTagFields(record, SerialFields{
                           .area = a.parts.area,
                           .readFunction = a.readFunction,
                           .writeFunction = a.writeFunction,
                           .width = static_cast<std::uint8_t>(a.width),
                           .oneBy32Float = a.oneBy32Float,
                           .sm100Float = a.sm100Float,
                           .address = a.wire,
                           .bitMask = a.bitMask,
                       });
  westronics::PlaceRecord(a, deviceNumber, record);
}

}  // namespace nx::westronics_serial
