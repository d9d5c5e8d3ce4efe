// The texts of the object model's dialogs, by message ID, among the server's message texts.
#pragma once

#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

namespace nx::model {

// The text; empty when there is none.
CString DialogText(UINT id);
// A message box with the text, its icon chosen by the ID's range.
void ShowDialogMessage(UINT id);

}  // namespace nx::model
