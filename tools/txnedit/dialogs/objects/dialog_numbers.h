// A number typed into a dialog's edit, read and checked against its range as the dialog data
// exchange does it: outside the range the library's message names the bounds and the edit
// gets the focus.
#pragma once

#include <optional>

#include "platform/ui/window.h"

namespace nx::txnedit {

std::optional<int> ReadNumber(CWnd& dialog, UINT id, int least, int most);

}  // namespace nx::txnedit
