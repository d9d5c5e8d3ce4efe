#include "platform/ui/mouse.h"

#include <utility>
#include <vector>

#include "platform/sync/message_queue.h"
#include "platform/ui/message_pump.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_functions.h"

namespace {

HWND& CaptureOfThread() {
  thread_local HWND capture = nullptr;
  return capture;
}

bool Contains(HWND window, POINT point) {
  CRect rect;
  return IsWindowVisible(window) && GetWindowRect(window, &rect) && rect.PtInRect(point);
}

HWND DeepestAt(HWND window, POINT point) {
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (Contains(child, point)) return DeepestAt(child, point);
  }
  return window;
}

LPARAM ClientPoint(HWND window, POINT screenPoint) {
  ScreenToClient(window, &screenPoint);
  return MAKELPARAM(static_cast<WORD>(screenPoint.x), static_cast<WORD>(screenPoint.y));
}

struct ButtonMessages {
  UINT down;
  UINT up;
  UINT doubleClick;
  DWORD held;
};

ButtonMessages MessagesOf(nx::ui::MouseButton button) {
  switch (button) {
    case nx::ui::MouseButton::Right:
      return {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK, MK_RBUTTON};
    case nx::ui::MouseButton::Middle:
      return {WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK, MK_MBUTTON};
    case nx::ui::MouseButton::Left:
    default:
      return {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, MK_LBUTTON};
  }
}

}  // namespace

HWND WindowFromPoint(POINT point) {
  for (HWND top : nx::ui::TopLevelWindows()) {
    if (Contains(top, point)) return DeepestAt(top, point);
  }
  return nullptr;
}

HWND SetCapture(HWND window) {
  const HWND previous = std::exchange(CaptureOfThread(), window);
  if (previous && previous != window) SendMessageW(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
  return previous;
}

BOOL ReleaseCapture() {
  SetCapture(nullptr);
  return TRUE;
}

HWND GetCapture() {
  const HWND capture = CaptureOfThread();
  return IsWindow(capture) ? capture : nullptr;
}

namespace nx::ui {

bool PostMouseClick(POINT screenPoint, MouseButton button, bool doubleClick) {
  const ButtonMessages messages = MessagesOf(button);
  for (int press = 0; press < (doubleClick ? 2 : 1); ++press) {
    HWND target = GetCapture() ? GetCapture() : WindowFromPoint(screenPoint);
    if (!target) return false;
    PostMessageW(target, press == 0 ? messages.down : messages.doubleClick, messages.held,
                 ClientPoint(target, screenPoint));
    target = GetCapture() ? GetCapture() : target;
    PostMessageW(target, messages.up, 0, ClientPoint(target, screenPoint));
  }
  return true;
}

bool PostMouseDrag(POINT from, POINT to) {
  using nx::ui::PumpMessages;
  HWND target = GetCapture() ? GetCapture() : WindowFromPoint(from);
  if (!target) return false;
  PostMessageW(target, WM_LBUTTONDOWN, MK_LBUTTON, ClientPoint(target, from));
  // The press may take the capture: the rest goes where the mouse then belongs.
  PumpMessages();
  target = GetCapture() ? GetCapture() : WindowFromPoint(to);
  if (!target) return false;
  PostMessageW(target, WM_MOUSEMOVE, MK_LBUTTON, ClientPoint(target, to));
  PostMessageW(target, WM_LBUTTONUP, 0, ClientPoint(target, to));
  return true;
}

bool PostMouseWheel(POINT screenPoint, int notches) {
  HWND target = GetFocus() ? GetFocus() : WindowFromPoint(screenPoint);
  if (!target) return false;
  // The wheel's point is on the screen.
  return PostMessageW(target, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(notches * WHEEL_DELTA)),
                      MAKELPARAM(static_cast<WORD>(screenPoint.x), static_cast<WORD>(screenPoint.y))) != FALSE;
}

}  // namespace nx::ui
