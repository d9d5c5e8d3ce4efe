#include "drivers/modbus/drv_modbus_tcp/tag_fields.h"

#include "drivers/vallib_3/tag_fields.h"

namespace nx::modbus_tcp {

static_assert(ScanTagFields<TagFields>);

TagFields& FieldsOf(CScanTag& record) { return ::TagFields<TagFields>(record); }
const TagFields& FieldsOf(const CScanTag& record) { return ::TagFields<TagFields>(record); }

}  // namespace nx::modbus_tcp
