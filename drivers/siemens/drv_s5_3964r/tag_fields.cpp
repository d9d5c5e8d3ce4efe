/*
 * Keeps the driver's own fields inside the framework's scan tag record: PlaceTag writes them once
 * the address is checked, and the other functions read them back from there.
 */
#include "drivers/siemens/drv_s5_3964r/tag_fields.h"

#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/tag_fields.h"

namespace nx::s5_3964r {

void PlaceTag(CScanTag& record, const s5::S5Address& address, int driverNumber) {
  // Starts from fresh fields, so placing a tag again also clears its remembered write word.
  S5TagFields f;
  f.placed = s5::PlaceS5Tag(record, address, driverNumber);
  SetTagFields(record, f);
}

const S5TagFields& FieldsOf(const CScanTag& record) { return TagFields<S5TagFields>(record); }
S5TagFields& MutableFieldsOf(CScanTag& record) { return TagFields<S5TagFields>(record); }

s5::S5Address AddressOf(const CScanTag& record) { return s5::S5AddressOf(FieldsOf(record).placed, record); }

bool ReadAlone(const CScanTag& record) { return s5::ReadAlone(FieldsOf(record).placed, record); }

}  // namespace nx::s5_3964r
