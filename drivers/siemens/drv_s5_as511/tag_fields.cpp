/*
 * Stores a checked S5 address and the address form in a scan tag's record and rebuilds the address
 * from there; PlaceTag must have filled the record before FieldsOf or AddressOf reads it.
 */
#include "drivers/siemens/drv_s5_as511/tag_fields.h"

#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/tag_fields.h"

namespace nx::s5_as511 {

void PlaceTag(CScanTag& record, const s5::S5Address& address, int driverNumber, bool extended) {
  As511TagFields f;
  f.placed = s5::PlaceS5Tag(record, address, driverNumber);
  f.extended = extended ? 1 : 0;
  SetTagFields(record, f);
}

const As511TagFields& FieldsOf(const CScanTag& record) { return TagFields<As511TagFields>(record); }

s5::S5Address AddressOf(const CScanTag& record) { return s5::S5AddressOf(FieldsOf(record).placed, record); }

}  // namespace nx::s5_as511
