// The scroll bars of a window (WS_HSCROLL, WS_VSCROLL): a range, a page and a position per
// bar, kept with the window so that a renderer shows them and a self-painting view scrolls
// by them. The window hears a user's scrolling as WM_HSCROLL and WM_VSCROLL and sets the
// position itself, as on the system.
#pragma once

#include "platform/ui/geometry.h"
#include "platform/ui/window_messages.h"
#include "platform/win/types.h"

inline constexpr int SB_HORZ = 0;
inline constexpr int SB_VERT = 1;

inline constexpr WORD SB_LINEUP = 0;
inline constexpr WORD SB_LINEDOWN = 1;
inline constexpr WORD SB_PAGEUP = 2;
inline constexpr WORD SB_PAGEDOWN = 3;
inline constexpr WORD SB_THUMBTRACK = 5;
inline constexpr WORD SB_TOP = 6;
inline constexpr WORD SB_BOTTOM = 7;

inline constexpr UINT SIF_RANGE = 0x0001;
inline constexpr UINT SIF_PAGE = 0x0002;
inline constexpr UINT SIF_POS = 0x0004;
inline constexpr UINT SIF_TRACKPOS = 0x0010;
inline constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

struct SCROLLINFO {
  UINT cbSize;
  UINT fMask;
  int nMin;
  int nMax;
  UINT nPage;
  int nPos;
  int nTrackPos;
};

// The position is kept within the range less the page (nMax - nPage + 1 at most). Returns
// the new position.
int SetScrollInfo(HWND window, int bar, const SCROLLINFO* info, BOOL redraw);
BOOL GetScrollInfo(HWND window, int bar, SCROLLINFO* info);
// The previous position.
int SetScrollPos(HWND window, int bar, int position, BOOL redraw);
int GetScrollPos(HWND window, int bar);
BOOL SetScrollRange(HWND window, int bar, int minimum, int maximum, BOOL redraw);
// Moves what the window shows by (dx, dy): its client area is to be painted again.
BOOL ScrollWindow(HWND window, int dx, int dy, const RECT* rect, const RECT* clip);
