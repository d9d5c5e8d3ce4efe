// The messages through which the project's editing operations keep the application's main
// window in step (the object-added and object-changed messages come from the tables
// themselves, server/model/records/object_messages.h). They are sent: the main window runs
// them on its own thread while the sender waits, so a sender holds no project or table lock.
#pragma once

#include "platform/win/types.h"

class CTableObj;

namespace nx::project::editing {

// WM_USER + 303: WPARAM 0, LPARAM the object that is about to leave its table.
inline constexpr UINT kObjectDeletedMessage = 0x0400 + 303;
// WM_USER + 304: WPARAM 0, LPARAM the object to select in the view of its kind, or null.
inline constexpr UINT kSelectObjectMessage = 0x0400 + 304;
// WM_USER + 312: WPARAM 1 at the start of a batch of changes, 0 at its end; LPARAM 0.
inline constexpr UINT kBatchUpdateMessage = 0x0400 + 312;

// Sends the message to the main window; 0 when there is none.
LRESULT SendToMainWindow(UINT message, WPARAM wParam, CTableObj* object);

}  // namespace nx::project::editing
