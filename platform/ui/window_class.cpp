#include "platform/ui/window_class.h"

#include <algorithm>
#include <utility>

#include "platform/text/compare.h"
#include "platform/ui/control_classes.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/paint.h"
#include "platform/ui/window.h"
#include "platform/ui/window_events.h"
#include "platform/ui/window_functions.h"
#include "platform/ui/window_icon.h"

namespace nx::ui {
namespace {

using ClassFactory = std::unique_ptr<WindowClass> (*)();

struct NamedClass {
  std::u16string_view name;
  ClassFactory make;
};

constexpr NamedClass kBuiltInClasses[] = {
    {u"#32770", MakeDialogClass},
    {u"Static", MakeStaticClass},
    {u"Button", MakeButtonClass},
    {u"Edit", MakeEditClass},
    {u"ComboBox", MakeComboBoxClass},
    {u"ListBox", MakeListBoxClass},
    {u"msctls_updown32", MakeUpDownClass},
    {u"SysIPAddress32", MakeIpAddressClass},
    {u"SysDateTimePick32", MakeDateTimePickerClass},
    {u"tooltips_class32", MakeToolTipClass},
    {u"ToolbarWindow32", MakeToolBarClass},
    {u"msctls_statusbar32", MakeStatusBarClass},
    {u"SysListView32", MakeListViewClass},
    {u"SysTreeView32", MakeTreeViewClass},
    {u"SysTabControl32", MakeTabControlClass},
    {u"SysHeader32", MakeHeaderClass},
};

}  // namespace

void WindowClass::OnCreated(WindowRecord&) {}

LRESULT WindowClass::Handle(WindowRecord& window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETTEXT:
      window.text = lParam ? reinterpret_cast<LPCWSTR>(lParam) : u"";
      MarkWindowChanged(window.handle, kWindowText);
      return TRUE;
    case WM_GETTEXT:
      return CopyText(window.text, reinterpret_cast<LPWSTR>(lParam), static_cast<int>(wParam));
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(window.text.size());
    case WM_SETFONT:
      window.font = reinterpret_cast<HFONT>(wParam);
      MarkWindowChanged(window.handle, kWindowStyle);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(window.font);
    case WM_SETICON:
      if (wParam != ICON_SMALL && wParam != ICON_BIG) return 0;
      return reinterpret_cast<LRESULT>(std::exchange(window.icons[wParam], reinterpret_cast<HICON>(lParam)));
    case WM_GETICON:
      return wParam == ICON_SMALL || wParam == ICON_BIG ? reinterpret_cast<LRESULT>(window.icons[wParam]) : 0;
    case WM_SETREDRAW:
      window.redraw = wParam != 0;
      MarkWindowChanged(window.handle, kWindowStyle);
      return 0;
    case WM_CLOSE:
      DestroyWindow(window.handle);
      return 0;
    case WM_RBUTTONUP: {
      // A right click asks for the window's context menu, at the point on the screen.
      SendContextMenu(window.handle, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    }
    case WM_KEYUP:
      // The menu key and Shift+F10 ask for the context menu from the keyboard: at no point
      // (-1, -1), the window choosing where it opens.
      if (wParam == VK_APPS || (wParam == VK_F10 && GetKeyState(static_cast<int>(VK_SHIFT)) < 0)) {
        SendMessageW(window.handle, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window.handle),
                     MAKELPARAM(0xFFFF, 0xFFFF));
      }
      return 0;
    case WM_CONTEXTMENU:
    case WM_MOUSEWHEEL:
      // Left to the parent when the window has no use for it.
      return window.parent ? SendMessageW(window.parent, message, wParam, lParam) : 0;
    case WM_PAINT:
      ValidateRect(window.handle, nullptr);  // painted: nothing more to draw
      return 0;
    case WM_WINDOWPOSCHANGED: {
      const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
      if (!pos) return 0;
      if (!(pos->flags & SWP_NOMOVE)) {
        SendMessageW(window.handle, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(pos->x), static_cast<WORD>(pos->y)));
      }
      if (!(pos->flags & SWP_NOSIZE)) {
        SendMessageW(window.handle, WM_SIZE, 0, MAKELPARAM(static_cast<WORD>(pos->cx), static_cast<WORD>(pos->cy)));
      }
      return 0;
    }
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_CLOSE) SendMessageW(window.handle, WM_CLOSE, 0, 0);
      return 0;
    default:
      return 0;
  }
}

std::unique_ptr<CWnd> WindowClass::MakeWrapper() const { return std::make_unique<CWnd>(); }

std::unique_ptr<WindowClass> MakeWindowClass(std::u16string_view className) {
  for (const NamedClass& named : kBuiltInClasses) {
    if (text::CompareNoCase(named.name, className) == 0) return named.make();
  }
  return std::make_unique<WindowClass>();
}

void NotifyParent(const WindowRecord& control, WORD code) {
  if (!control.parent) return;
  SendMessageW(control.parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(control.id), code),
               reinterpret_cast<LPARAM>(control.handle));
}

LRESULT NotifyParentOf(const WindowRecord& control, UINT code, NMHDR& header) {
  header = NMHDR{control.handle, control.id, code};
  if (!control.parent) return 0;
  return SendMessageW(control.parent, WM_NOTIFY, control.id, reinterpret_cast<LPARAM>(&header));
}

void SendContextMenu(HWND window, POINT clientPoint) {
  ClientToScreen(window, &clientPoint);
  SendMessageW(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window),
               MAKELPARAM(static_cast<WORD>(clientPoint.x), static_cast<WORD>(clientPoint.y)));
}

std::vector<HWND> GroupOf(HWND control) {
  std::shared_ptr<WindowRecord> record = FindWindowRecord(control);
  std::shared_ptr<WindowRecord> parent = record ? FindWindowRecord(record->parent) : nullptr;
  if (!parent) return {control};
  const std::vector<HWND>& siblings = parent->children;
  auto startsGroup = [](HWND window) { return (GetWindowLongW(window, GWL_STYLE) & WS_GROUP) != 0; };
  auto at = std::find(siblings.begin(), siblings.end(), control);
  auto first = at;
  while (first != siblings.begin() && !startsGroup(*first)) --first;
  auto last = at + 1;
  while (last != siblings.end() && !startsGroup(*last)) ++last;
  return {first, last};
}

int CopyText(std::u16string_view text, LPWSTR buffer, int maxCount) {
  if (!buffer || maxCount <= 0) return 0;
  const std::size_t count = std::min(text.size(), static_cast<std::size_t>(maxCount - 1));
  std::copy_n(text.begin(), count, buffer);
  buffer[count] = 0;
  return static_cast<int>(count);
}

}  // namespace nx::ui
