/*
 * Builds popup menus from entry lists, recursing for sub-menus and borrowing command texts from
 * the owner's menu bar, and copies texts into control buffers.
 */
#include "tools/txnedit/views/context_menu.h"

#include <algorithm>

#include "platform/ui/menu.h"

namespace nx::txnedit {
namespace {

void Fill(HMENU menu, HMENU bar, const std::vector<MenuEntry>& entries) {
  for (const MenuEntry& entry : entries) {
    if (!entry.items.empty()) {
      HMENU sub = CreatePopupMenu();
      Fill(sub, bar, entry.items);
      AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), entry.title);
    } else if (entry.command == 0) {
      AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    } else {
      WCHAR text[256] = {};
      if (bar != nullptr) GetMenuStringW(bar, entry.command, text, 256, MF_BYCOMMAND);
      AppendMenuW(menu, MF_STRING, entry.command, text);
    }
  }
}

}  // namespace

void HandOutText(const CString& text, WCHAR* buffer, int capacity) {
  if (buffer == nullptr || capacity <= 0) return;
  // One place is kept for the closing zero: with capacity 4, "Block" becomes "Blo" and the zero
  // lands at index 3.
  const int length = std::min(text.GetLength(), capacity - 1);
  for (int i = 0; i < length; ++i) buffer[i] = text[i];
  buffer[length] = 0;
}

void TrackCommandMenu(CWnd* owner, const std::vector<MenuEntry>& entries, CPoint screenPoint) {
  if (entries.empty() || owner == nullptr || owner->GetSafeHwnd() == nullptr) return;
  HMENU menu = CreatePopupMenu();
  Fill(menu, ::GetMenu(owner->GetSafeHwnd()), entries);
  TrackPopupMenu(menu, TPM_RIGHTBUTTON, screenPoint.x, screenPoint.y, 0, owner->GetSafeHwnd(), nullptr);
  // Destroying the menu also destroys the sub-menus attached by Fill, so they need no clean-up of
  // their own.
  DestroyMenu(menu);
}

}  // namespace nx::txnedit
