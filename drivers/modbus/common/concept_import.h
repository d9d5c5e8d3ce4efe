// The import of a device's Concept variable export file into generated tags (automatic tag
// generation of the Modbus drivers). The import itself comes with its own change; until then
// every import fails.
#pragma once

#include "platform/mfc/cstring.h"

class CTagDatabaseContainer;

namespace nx::modbus_import {

// Reads the variable file at `path` into `tags`; false when it fails.
bool ImportConceptVariableFile(CTagDatabaseContainer& tags, const CString& path, bool displayDescriptions);

}  // namespace nx::modbus_import
