/*
 * Gives the E5 code typed access to the driver fields kept with a record.
 */
#include "drivers/omron_toyopuc_toshiba/om_e5_ser/tag_fields.h"

#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/tag_fields.h"

namespace nx::omron::e5ser {

E5TagFields& FieldsOf(CScanTag& record) { return TagFields<E5TagFields>(record); }

}  // namespace nx::omron::e5ser
