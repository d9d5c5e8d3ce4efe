#include "platform/ui_web/ui_thread_input.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "platform/sync/current_thread.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/display_metrics.h"
#include "platform/ui/frame/bar_messages.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/list_view_messages.h"
#include "platform/ui/menu.h"
#include "platform/ui/notify_icon.h"
#include "platform/ui/scroll_bars.h"
#include "platform/ui/tab_ctrl.h"
#include "platform/ui/ui_thread.h"
#include "platform/ui/user_input.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_functions.h"
#include "platform/ui_web/page_drag.h"
#include "platform/ui_web/shown_tree_items.h"
#include "platform/ui_web/window_ids.h"
#include "platform/ui_web/window_state.h"

namespace nx::ui::web {
namespace {

// A tool bar's button pressed: its command goes to the bar's parent, as a click on it sends it.
bool PressToolBarButton(HWND bar, int index) {
  TBBUTTON button{};
  if (index < 0 || !SendMessageW(bar, TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&button)))
    return false;
  if ((button.fsStyle & TBSTYLE_SEP) != 0 || (button.fsState & TBSTATE_ENABLED) == 0 || !IsWindowEnabled(bar))
    return false;
  SendMessageW(GetParent(bar), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(button.idCommand), BN_CLICKED),
               reinterpret_cast<LPARAM>(bar));
  return true;
}

bool Choose(HWND window, int index) {
  const std::u16string name = WindowClassName(window);
  if (name == WC_COMBOBOX || name == WC_LISTBOX) return user::ChooseItem(window, index);
  if (name == WC_LISTVIEW) return user::ClickListItem(window, index);
  if (name == WC_TABCONTROL) return user::ClickTab(window, index);
  if (name == WC_TREEVIEW) {
    HTREEITEM item = ShownTreeItemAt(window, index);
    return item != nullptr && user::ClickTreeItem(window, item);
  }
  if (name == TOOLBARCLASSNAMEW) return PressToolBarButton(window, index);
  return false;
}

// The page shows a list view's rows from `top` on: it is kept as the view's vertical scroll
// position, so that the rows sent are those the page shows.
bool ScrollTo(HWND list, int top) {
  if (WindowClassName(list) != WC_LISTVIEW) return false;
  const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_RANGE | SIF_POS;
  info.nMax = std::max(0, count - 1);
  info.nPos = std::clamp(top, 0, info.nMax);
  SetScrollInfo(list, SB_VERT, &info, TRUE);
  return true;
}

bool Expand(HWND tree, int index) {
  if (WindowClassName(tree) != WC_TREEVIEW) return false;
  HTREEITEM item = ShownTreeItemAt(tree, index);
  return item != nullptr && user::ClickTreeButton(tree, item);
}

// A double click on a list view's row or a tree view's shown item.
bool DoubleClick(HWND window, int index) {
  const std::u16string name = WindowClassName(window);
  if (name == WC_LISTVIEW) return user::DoubleClickListItem(window, index);
  if (name != WC_TREEVIEW) return false;
  HTREEITEM item = ShownTreeItemAt(window, index);
  return item != nullptr && user::DoubleClickTreeItem(window, item);
}

// A right click on a list view's row, a tree view's shown item (-1: off the items) or
// another window, which asks for its context menu.
bool RightClick(HWND window, int index) {
  const std::u16string name = WindowClassName(window);
  if (name == WC_LISTVIEW) return user::RightClickListItem(window, index);
  if (name == WC_TREEVIEW) {
    HTREEITEM item = index < 0 ? nullptr : ShownTreeItemAt(window, index);
    return (index < 0 || item != nullptr) && user::RightClickTreeItem(window, item);
  }
  if (index != -1 || !IsWindowEnabled(window) || !IsWindowVisible(window)) return false;
  RECT client{};
  GetClientRect(window, &client);
  POINT middle{client.right / 2, client.bottom / 2};
  ClientToScreen(window, &middle);
  return user::ClickAt(middle, MouseButton::Right);
}

// A top-level window's own frame: its close box (none without a system menu, or with its
// Close item grey) and its caption, by which it is moved. A disabled window (under a modal
// one) takes neither.
bool CloseTopLevel(HWND window) {
  const LONG style = GetWindowLongW(window, GWL_STYLE);
  if ((style & WS_CHILD) != 0 || (style & WS_SYSMENU) == 0 || !IsWindowEnabled(window)) return false;
  if (HMENU system = GetSystemMenu(window, FALSE);
      system != nullptr && (GetMenuState(system, SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED) != 0) {
    return false;
  }
  return PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0) != FALSE;
}

bool MoveTopLevel(HWND window, int x, int y) {
  const LONG style = GetWindowLongW(window, GWL_STYLE);
  if ((style & WS_CHILD) != 0 || (style & WS_CAPTION) != WS_CAPTION || !IsWindowEnabled(window)) return false;
  return SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER) != FALSE;
}

// The page's viewport becomes the screen. The thread's top-level windows that run past it
// come back on it: a maximized one fills it, any other keeps its place as far as its size
// lets it and shrinks to the screen when larger.
bool ApplyViewport(CSize viewport) {
  if (CurrentDisplayMetrics()->ScreenSize() != viewport)
    SetDisplayMetrics(std::make_shared<SizedScreenMetrics>(viewport));
  const CRect screen = ScreenArea();
  for (HWND window : TopLevelWindows()) {
    if (GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId()) continue;
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    if ((style & WS_CHILD) != 0) continue;
    CRect rect;
    GetWindowRect(window, &rect);
    CRect fitted = screen;
    if ((style & WS_MAXIMIZE) == 0) {
      const CSize size(std::min(rect.Width(), screen.Width()), std::min(rect.Height(), screen.Height()));
      const CPoint place(std::clamp(rect.left, screen.left, screen.right - size.cx),
                         std::clamp(rect.top, screen.top, screen.bottom - size.cy));
      fitted = CRect(place, size);
    }
    if (fitted != rect)
      SetWindowPos(window, nullptr, fitted.left, fitted.top, fitted.Width(), fitted.Height(),
                   SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return true;
}

// The choice of an item with the keys the page says are held meanwhile (a tree that selects
// several items reads them).
bool ChooseHolding(HWND window, const PageInput& input) {
  const std::pair<unsigned, int> keys[] = {{kShift, VK_SHIFT}, {kControl, VK_CONTROL}, {kAlt, VK_MENU}};
  for (const auto& [bit, key] : keys) {
    if ((input.modifiers & bit) != 0) SetKeyDown(key, true);
  }
  const bool chosen = Choose(window, input.index);
  for (const auto& [bit, key] : keys) {
    if ((input.modifiers & bit) != 0) SetKeyDown(key, false);
  }
  return chosen;
}

// The key with the modifiers the page says are held.
bool PressKey(HWND window, const PageInput& input) {
  const auto key = static_cast<WPARAM>(input.index);
  switch (input.modifiers) {
    case 0:
      return user::PressKey(window, key);
    case kShift:
      return user::PressKey(window, key, {VK_SHIFT});
    case kControl:
      return user::PressKey(window, key, {VK_CONTROL});
    case kAlt:
      return user::PressKey(window, key, {VK_MENU});
    case kShift | kControl:
      return user::PressKey(window, key, {VK_SHIFT, VK_CONTROL});
    case kShift | kAlt:
      return user::PressKey(window, key, {VK_SHIFT, VK_MENU});
    case kControl | kAlt:
      return user::PressKey(window, key, {VK_CONTROL, VK_MENU});
    default:
      return user::PressKey(window, key, {VK_SHIFT, VK_CONTROL, VK_MENU});
  }
}

// The pointer over the window, as the mouse moves it there: a posted WM_MOUSEMOVE, which the
// windows around it see first (PreTranslateMessage) and which shows the window's tooltips. A
// window that is hidden or disabled (or in a hidden or disabled one) hears nothing.
bool Hover(HWND window, int x, int y) {
  for (HWND each = window; each != nullptr; each = GetParent(each)) {
    if (!IsWindowVisible(each) || !IsWindowEnabled(each)) return false;
    if ((static_cast<DWORD>(GetWindowLongW(each, GWL_STYLE)) & WS_CHILD) == 0) break;
  }
  return PostMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y))) != FALSE;
}

}  // namespace

bool ApplyPageInput(HWND window, const PageInput& input, HWND target) {
  if (input.kind == PageInput::Kind::kViewport) return ApplyViewport(CSize(input.points[0], input.points[1]));
  if (!IsWindow(window)) return false;
  switch (input.kind) {
    case PageInput::Kind::kClick:
      return user::Click(window);
    case PageInput::Kind::kText:
      return user::ReplaceText(window, input.text);
    case PageInput::Kind::kChoose:
      return ChooseHolding(window, input);
    case PageInput::Kind::kKey:
      return PressKey(window, input);
    case PageInput::Kind::kCommand:
      return user::ChooseMenuCommand(window, static_cast<UINT>(input.index));
    case PageInput::Kind::kPaste:
      // An edit takes Ctrl+V as the character it types; other windows as the key (an
      // accelerator).
      if (!WriteClipboardText(window, input.text)) return false;
      return WindowClassName(window) == WC_EDIT ? user::Paste(window) : user::PressKey(window, 'V', {VK_CONTROL});
    case PageInput::Kind::kDrag:
      return DragInPage(window, {input.points[0], input.points[1]}, target, {input.points[2], input.points[3]});
    case PageInput::Kind::kScroll:
      return ScrollTo(window, input.index);
    case PageInput::Kind::kSpin:
      return WindowClassName(window) == UPDOWN_CLASS && user::Spin(window, input.index);
    case PageInput::Kind::kExpand:
      return Expand(window, input.index);
    case PageInput::Kind::kDoubleClick:
      return DoubleClick(window, input.index);
    case PageInput::Kind::kContextMenu:
      return RightClick(window, input.index);
    case PageInput::Kind::kFocus:
      return user::Focus(window);
    case PageInput::Kind::kDropDown:
      // The browser closes its list without telling (Escape, a click elsewhere): every press
      // opens it anew.
      if (WindowClassName(window) != WC_COMBOBOX) return false;
      SendMessageW(window, CB_SHOWDROPDOWN, FALSE, 0);
      return user::DropDown(window);
    case PageInput::Kind::kClose:
      return CloseTopLevel(window);
    case PageInput::Kind::kMove:
      return MoveTopLevel(window, input.points[0], input.points[1]);
    case PageInput::Kind::kHover:
      return Hover(window, input.points[0], input.points[1]);
    case PageInput::Kind::kIndicator:
      return ClickStatusIndicator(window, static_cast<UINT>(input.index), input.rightButton);
    case PageInput::Kind::kViewport:
      break;
  }
  return false;
}

void UiThreadInput::OnPageInput(HWND window, const PageInput& input) {
  HWND target = input.kind == PageInput::Kind::kDrag ? m_ids.WindowOf(input.target) : nullptr;
  PostToUiThread([window, input, target] { ApplyPageInput(window, input, target); });
}

}  // namespace nx::ui::web
