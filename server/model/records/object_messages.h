// The notifications of the object model to the application's main window, whose views
// follow the objects that are added or get new settings.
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

// WM_OBJECT_CHANGED (WM_USER + 302): WPARAM 0, LPARAM the object.
inline constexpr UINT kObjectChangedMessage = 0x0400 + 302;

// Sends WM_OBJECT_CHANGED to the main window, so that its views show the object's new
// settings. Callers hold no lock: the window runs on another thread.
void NotifyObjectChanged(CTableObj* object);

}  // namespace nx::model
