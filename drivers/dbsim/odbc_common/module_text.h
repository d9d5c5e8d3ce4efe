// Texts of the string table of the module that holds this code.
#pragma once

#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

namespace nx::odbc_common {

// The text of that ID, or the placeholder text when the table has none.
CString ModuleText(UINT id);

}  // namespace nx::odbc_common
