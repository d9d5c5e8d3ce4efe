// Texts of the module's own string table.
#pragma once

#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

namespace nx::dbsim {

// The text of one of the strings of the module that holds this code (a driver's own table
// when linked into the driver); the placeholder text when the table has no such string.
CString ModuleText(UINT id);

}  // namespace nx::dbsim
