// The notifications of the object model to the application's main window, whose views
// follow the objects that are added.
#pragma once

#include "platform/win/types.h"

class CTableObj;

namespace nx::model {

// WM_OBJECT_ADDED (WM_USER + 301): WPARAM the object's index in its table (or 0), LPARAM
// the object.
inline constexpr UINT kObjectAddedMessage = 0x0400 + 301;

// Sends WM_OBJECT_ADDED to the main window. Callers hold no lock: the window runs on
// another thread.
void NotifyObjectAdded(WPARAM index, CTableObj* object);

}  // namespace nx::model
