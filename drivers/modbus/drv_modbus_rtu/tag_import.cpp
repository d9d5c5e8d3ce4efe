/*
 * Refuses every import: no file is opened and no tag generated.
 */
#include "drivers/modbus/drv_modbus_rtu/tag_import.h"

namespace modbus_rtu {

bool ImportConceptVariableFile(CTagDatabaseContainer&, const CString&, bool) { return false; }

}  // namespace modbus_rtu
