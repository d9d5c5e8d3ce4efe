// What the model's operations tell the configuration window: a record added, changed or
// about to be removed (sent with the record as lParam), and the connection selected in the
// tree, which the window passes from the tree to the list.
#pragma once

#include "platform/sync/message_queue.h"
#include "platform/win/types.h"

class CTableObj;

namespace nx::oralink::config {

inline constexpr UINT kRecordAdded = WM_USER + 1;
inline constexpr UINT kRecordChanged = WM_USER + 2;
inline constexpr UINT kRecordRemoved = WM_USER + 3;
inline constexpr UINT kConnectionSelected = WM_USER + 4;

// Tells the open window, if there is one.
void NotifyWindow(UINT message, CTableObj* record);

}  // namespace nx::oralink::config
