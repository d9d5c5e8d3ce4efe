#include "drivers/modbus/drv_modbus_tcp/tag_fields.h"

#include <type_traits>

#include "drivers/vallib_3/scan_tag.h"

namespace nx::modbus_tcp {

static_assert(sizeof(TagFields) <= kScanTagDriverAreaSize);
static_assert(std::is_trivially_copyable_v<TagFields>);

// The driver area is 8-aligned and large enough; the fields live there for the record's life.
TagFields& FieldsOf(CScanTag& record) { return *reinterpret_cast<TagFields*>(record.driverArea); }
const TagFields& FieldsOf(const CScanTag& record) { return *reinterpret_cast<const TagFields*>(record.driverArea); }

}  // namespace nx::modbus_tcp
