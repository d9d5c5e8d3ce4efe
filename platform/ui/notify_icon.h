// The program's icons in the desktop's notification area. There is no such area here: an
// icon is a status indicator that the renderer shows beside the page's windows, with its tip;
// the user's clicks on it come back to the icon's window as its callback message, with the
// mouse message (WM_LBUTTONUP, WM_RBUTTONUP) in LPARAM and the icon's ID in WPARAM. Icons are
// kept per process, by window and ID, and vanish with their window.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/win/types.h"

inline constexpr DWORD NIM_ADD = 0x00000000;
inline constexpr DWORD NIM_MODIFY = 0x00000001;
inline constexpr DWORD NIM_DELETE = 0x00000002;

inline constexpr UINT NIF_MESSAGE = 0x00000001;
inline constexpr UINT NIF_ICON = 0x00000002;
inline constexpr UINT NIF_TIP = 0x00000004;

// The fields this system fills in; the tip holds at most 127 characters and its zero.
struct NOTIFYICONDATAW {
  DWORD cbSize;
  HWND hWnd;
  UINT uID;
  UINT uFlags;
  UINT uCallbackMessage;
  HICON hIcon;
  WCHAR szTip[128];
};

// Adds, changes (the fields uFlags names) or removes the icon of (hWnd, uID). FALSE for no
// such window, an icon added twice, and a change or removal of an icon not added.
BOOL Shell_NotifyIconW(DWORD message, NOTIFYICONDATAW* data);

namespace nx::ui {

struct StatusIndicator {
  HWND window;
  UINT id;
  std::u16string tip;
};

// The icons of a window, in the order they were added.
std::vector<StatusIndicator> StatusIndicatorsOf(HWND window);

// A user's click on an icon, with the left button or the right one; false when there is no
// such icon or it asked for no messages.
bool ClickStatusIndicator(HWND window, UINT id, bool rightButton);

}  // namespace nx::ui
