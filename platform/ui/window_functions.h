// Windows as the code reaches them by handle. A window belongs to the thread that creates
// it; called from another thread, a function that reads or changes a window is carried out
// on the owning thread by a message sent to the window (the caller waits, serving messages
// sent to it, until that thread has run it). IsChild, GetClassNameW, IsWindow, PostMessageW
// and SendMessageW (message_queue.h) need no such trip. Creating and destroying a window and
// the focus stay with the calling thread. Nothing is drawn: a window is
// its state, and its messages are handled by its object (CWnd) or by its class's built-in
// behaviour (window_class.h).
#pragma once

#include "platform/ui/geometry.h"
#include "platform/ui/window_messages.h"
#include "platform/win/types.h"

struct CREATESTRUCTW {
  LPVOID lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  int cy;
  int cx;
  int y;
  int x;
  LONG style;
  LPCWSTR lpszName;
  LPCWSTR lpszClass;
  DWORD dwExStyle;
};

// A child window (WS_CHILD) takes its control ID in `menuOrId`; a top-level window is owned
// by `parent`. Null when the parent is not a window or the window's WM_CREATE answers -1.
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR text, DWORD style, int x, int y, int width, int height,
                     HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param);

// Sends WM_DESTROY to the window, destroys its children and the windows it owns, kills its
// timers, then sends WM_NCDESTROY.
BOOL DestroyWindow(HWND window);

BOOL SetWindowTextW(HWND window, LPCWSTR text);
// Copies at most `maxCount` - 1 units and a terminating zero; returns the units copied.
int GetWindowTextW(HWND window, LPWSTR buffer, int maxCount);
int GetWindowTextLengthW(HWND window);
int GetClassNameW(HWND window, LPWSTR buffer, int maxCount);
// The topmost top-level window of any thread whose class name (without case) and title
// (exactly) are the ones given; a null one matches any. Null when there is none.
HWND FindWindowW(LPCWSTR className, LPCWSTR title);

// Returns whether the window was disabled before.
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowEnabled(HWND window);
// Returns whether the window was visible before.
BOOL ShowWindow(HWND window, int command);
// Visible when the window and every parent has WS_VISIBLE.
BOOL IsWindowVisible(HWND window);

LONG GetWindowLongW(HWND window, int index);
// GWL_STYLE, GWL_EXSTYLE and GWL_ID; returns the previous value. A style change is offered
// to the window first (WM_STYLECHANGING, which may alter it) and told after
// (WM_STYLECHANGED).
LONG SetWindowLongW(HWND window, int index, LONG value);

int GetDlgCtrlID(HWND window);
// The first child of `dialog` with the ID, or null.
HWND GetDlgItem(HWND dialog, int id);
// The parent of a child window, the owner of a top-level one.
HWND GetParent(HWND window);
BOOL IsChild(HWND parent, HWND window);
// The thread that owns the window (0 for none); `process`, when given, gets this process's.
DWORD GetWindowThreadProcessId(HWND window, DWORD* process);
// Siblings in the dialog's order (GW_HWNDFIRST, GW_HWNDLAST, GW_HWNDNEXT, GW_HWNDPREV), the
// first child (GW_CHILD) or the owner (GW_OWNER).
HWND GetWindow(HWND window, UINT command);

// The window with the keyboard focus among the calling thread's windows.
HWND SetFocus(HWND window);
HWND GetFocus();

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
// Sends WM_WINDOWPOSCHANGING (unless SWP_NOSENDCHANGING), whose handler may change the
// place, then moves, sizes and orders the window (z-order: after `insertAfter` or one of
// the HWND_ places, unless SWP_NOZORDER) and sends WM_WINDOWPOSCHANGED, whose default
// handling sends WM_MOVE and WM_SIZE for what changed.
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
// The client area: no frame here, so it is the window's size at 0,0.
BOOL GetClientRect(HWND window, LPRECT rect);
// On the screen.
BOOL GetWindowRect(HWND window, LPRECT rect);
BOOL ClientToScreen(HWND window, POINT* point);
BOOL ScreenToClient(HWND window, POINT* point);

LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text);
UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR buffer, int maxCount);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
// `translated` tells whether the text was a number in range.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
// Checks `checkId` and unchecks the other buttons from `firstId` to `lastId`.
BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId);

inline BOOL SetWindowText(HWND window, LPCWSTR text) { return SetWindowTextW(window, text); }
inline int GetWindowText(HWND window, LPWSTR buffer, int maxCount) { return GetWindowTextW(window, buffer, maxCount); }
inline int GetWindowTextLength(HWND window) { return GetWindowTextLengthW(window); }
inline LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  return SendDlgItemMessageW(dialog, id, message, wParam, lParam);
}
