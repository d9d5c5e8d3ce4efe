/*
 * Returns false for every call and leaves its arguments unused.
 */
#include "drivers/modbus/common/concept_import.h"

namespace nx::modbus_import {

bool ImportConceptVariableFile(CTagDatabaseContainer&, const CString&, bool) { return false; }

}  // namespace nx::modbus_import
