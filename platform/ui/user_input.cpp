#include "platform/ui/user_input.h"

#include "platform/ui/control_classes.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_pump.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/window.h"
#include "platform/ui/window_events.h"

namespace nx::ui::user {
namespace {

constexpr WCHAR kSelectAll = 0x01;  // Ctrl+A
constexpr WCHAR kPaste = 0x16;      // Ctrl+V

bool Reachable(HWND control) { return control && IsWindowEnabled(control) && IsWindowVisible(control); }

// Runs a user's action on a reachable control, then what it posted.
template <typename Action>
bool Act(HWND control, Action action) {
  if (!Reachable(control)) return false;
  const bool done = action();
  FlushWindowChanges();  // a user's input is a message of its own
  PumpMessages();
  return done;
}

// A press of the mouse on a control, which gives it the focus before it acts.
template <typename Action>
bool ActFocused(HWND control, Action action) {
  return Act(control, [&] {
    SetFocus(control);
    return action();
  });
}

void SendCharacters(HWND control, std::u16string_view characters) {
  for (char16_t c : characters) SendMessageW(control, WM_CHAR, c, 0);
}

}  // namespace

bool Click(HWND button) {
  return Act(button, [button] {
    if (!(SendMessageW(button, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON)) return false;
    SendMessageW(button, BM_CLICK, 0, 0);
    return true;
  });
}

bool Click(const CWnd& dialog, int id) { return Click(::GetDlgItem(dialog.GetSafeHwnd(), id)); }

bool Type(HWND control, std::u16string_view characters) {
  return Act(control, [&] {
    SetFocus(control);
    SendCharacters(control, characters);
    return true;
  });
}

bool ReplaceText(HWND edit, std::u16string_view text) {
  return Act(edit, [&] {
    SetFocus(edit);
    SendMessageW(edit, WM_CHAR, kSelectAll, 0);
    if (text.empty()) {
      SendMessageW(edit, WM_CHAR, u'\b', 0);
    } else {
      SendCharacters(edit, text);
    }
    return true;
  });
}

bool ReplaceText(const CWnd& dialog, int id, std::u16string_view text) {
  return ReplaceText(::GetDlgItem(dialog.GetSafeHwnd(), id), text);
}

bool Paste(HWND edit) { return Type(edit, std::u16string_view(&kPaste, 1)); }

bool ChooseItem(HWND box, int index) {
  return Act(box, [&] { return ChooseListItem(box, index); });
}

bool ChooseItem(const CWnd& dialog, int id, int index) {
  return ChooseItem(::GetDlgItem(dialog.GetSafeHwnd(), id), index);
}

bool DropDown(HWND combo) {
  return ActFocused(combo, [combo] {
    SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
    return SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0) != FALSE;
  });
}

bool DropDown(const CWnd& dialog, int id) { return DropDown(::GetDlgItem(dialog.GetSafeHwnd(), id)); }

bool ClickListItem(HWND list, int index) {
  return ActFocused(list, [&] { return ClickListViewItem(list, index, false); });
}

bool ClickListItem(const CWnd& dialog, int id, int index) {
  return ClickListItem(::GetDlgItem(dialog.GetSafeHwnd(), id), index);
}

bool DoubleClickListItem(HWND list, int index) {
  return ActFocused(list, [&] { return ClickListViewItem(list, index, true); });
}

bool DoubleClickListItem(const CWnd& dialog, int id, int index) {
  return DoubleClickListItem(::GetDlgItem(dialog.GetSafeHwnd(), id), index);
}

bool RightClickListItem(HWND list, int index) {
  return ActFocused(list, [&] { return RightClickListViewItem(list, index); });
}

bool ClickTreeItem(HWND tree, HTREEITEM item) {
  return ActFocused(tree, [&] { return ClickTreeViewItem(tree, item, NM_CLICK, false); });
}

bool DoubleClickTreeItem(HWND tree, HTREEITEM item) {
  return ActFocused(tree, [&] { return ClickTreeViewItem(tree, item, NM_CLICK, true); });
}

bool RightClickTreeItem(HWND tree, HTREEITEM item) {
  return ActFocused(tree, [&] { return ClickTreeViewItem(tree, item, NM_RCLICK, false); });
}

bool Focus(HWND control) {
  return ActFocused(control, [] { return true; });
}

bool ClickTreeButton(HWND tree, HTREEITEM item) {
  return Act(tree, [&] { return ClickTreeViewButton(tree, item); });
}

bool ClickTreeCheckBox(HWND tree, HTREEITEM item) {
  return Act(tree, [&] { return ClickTreeViewCheckBox(tree, item); });
}

bool ClickTab(HWND tabs, int index) {
  return Act(tabs, [&] { return nx::ui::ClickTab(tabs, index); });
}

bool ClickHeaderItem(HWND header, int index) {
  return Act(header, [&] { return nx::ui::ClickHeaderItem(header, index); });
}

bool DragHeaderDivider(HWND header, int index, int width) {
  return Act(header, [&] { return TrackHeaderDivider(header, index, width); });
}

bool PressKey(HWND control, WPARAM key, std::initializer_list<WPARAM> modifiers) {
  return Act(control, [&] {
    SetFocus(control);
    for (WPARAM modifier : modifiers) SetKeyDown(static_cast<int>(modifier), true);
    PostMessageW(control, WM_KEYDOWN, key, 0);
    PostMessageW(control, WM_KEYUP, key, 0);
    PumpMessages();
    for (WPARAM modifier : modifiers) SetKeyDown(static_cast<int>(modifier), false);
    return true;
  });
}

bool ChooseMenuCommand(HWND window, UINT command) {
  return Act(window, [&] { return nx::ui::ChooseMenuCommand(window, command); });
}

bool ClickAt(POINT screenPoint, MouseButton button, bool doubleClick) {
  HWND target = WindowFromPoint(screenPoint);
  return Act(target, [&] { return PostMouseClick(screenPoint, button, doubleClick); });
}

bool DragMouse(POINT from, POINT to) {
  HWND target = WindowFromPoint(from);
  return Act(target, [&] { return PostMouseDrag(from, to); });
}

bool TurnWheel(POINT screenPoint, int notches) {
  HWND target = WindowFromPoint(screenPoint);
  return Act(target, [&] { return PostMouseWheel(screenPoint, notches); });
}

bool Scroll(HWND window, int bar, WORD code, int position) {
  return Act(window, [&] {
    const UINT message = bar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL;
    SendMessageW(window, message, MAKEWPARAM(code, static_cast<WORD>(position)), 0);
    SendMessageW(window, message, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
    return true;
  });
}

bool ClickListCheckBox(HWND list, int index) {
  return Act(list, [&] { return ClickListViewCheckBox(list, index); });
}

bool ClickColumnHeader(HWND list, int column) {
  return Act(list, [&] { return ClickListViewColumn(list, column); });
}

bool ClickColumnHeader(const CWnd& dialog, int id, int column) {
  return ClickColumnHeader(::GetDlgItem(dialog.GetSafeHwnd(), id), column);
}

bool Spin(HWND upDown, int steps) {
  return Act(upDown, [&] { return StepUpDown(upDown, steps); });
}

bool Spin(const CWnd& dialog, int id, int steps) { return Spin(::GetDlgItem(dialog.GetSafeHwnd(), id), steps); }

bool ChooseTab(CPropertySheet& sheet, int index) {
  // A property sheet's tab strip takes the click; a wizard has none, and moves by itself.
  HWND tabs = ::GetDlgItem(sheet.GetSafeHwnd(), AFX_IDC_TAB_CONTROL);
  if (!tabs) return Act(sheet.GetSafeHwnd(), [&] { return sheet.SetActivePage(index) != FALSE; });
  return Act(tabs, [&] { return nx::ui::ClickTab(tabs, index) && sheet.GetActiveIndex() == index; });
}

}  // namespace nx::ui::user
