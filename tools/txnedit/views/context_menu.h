// What the views hand their controls: the texts they ask for, and the context menus: entries that carry command IDs and
// take their texts from the main window's menu (mnemonics and accelerator texts with them), tracked with the right
// button and owned by the main window, whose enabling rules apply to them.
#pragma once

#include <vector>

#include "platform/mfc/cstring.h"
#include "platform/ui/geometry.h"
#include "platform/ui/window.h"

namespace nx::txnedit {

struct MenuEntry {
  UINT command = 0;  // 0: a separator, or a sub-menu when `items` has entries
  CString title{};   // of a sub-menu
  std::vector<MenuEntry> items{};
};

// Copies a text a control asked for into its buffer, cut to the buffer's size.
void HandOutText(const CString& text, WCHAR* buffer, int capacity);

// Nothing shows for an empty list or without a main window.
void TrackCommandMenu(CWnd* owner, const std::vector<MenuEntry>& entries, CPoint screenPoint);

}  // namespace nx::txnedit
