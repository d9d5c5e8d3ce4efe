// The import of a device's variable export file into generated tags (automatic tag
// generation). The import itself comes with its own change; until then every import fails.
#pragma once

#include "platform/mfc/cstring.h"

class CTagDatabaseContainer;

namespace modbus_rtu {

// Reads the variable file at `path` into `tags`; false when it fails.
bool ImportConceptVariableFile(CTagDatabaseContainer& tags, const CString& path, bool displayDescriptions);

}  // namespace modbus_rtu
