// Configuration versions: GUIDs in registry form, "{8-4-4-4-12}".
#pragma once

#include "platform/mfc/cstring.h"

namespace nx::dx {

// A fresh GUID's text; empty when none can be made or formatted.
CString NewVersionText();
// The null GUID's text, all 32 digits zero.
CString NullVersionText();

}  // namespace nx::dx
