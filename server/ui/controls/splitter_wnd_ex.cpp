/*
 * While frozen, swallows hit tests and left-button presses before the base splitter sees them;
 * other messages pass through to it as usual.
 */
#include "server/ui/controls/splitter_wnd_ex.h"

namespace nx::controls {

LRESULT CSplitterWndEx::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!m_movable) {
    switch (message) {
      case WM_NCHITTEST:
        return HTNOWHERE;
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK:
        return 0;
      default:
        break;
    }
  }
  return CSplitterWnd::WindowProc(message, wParam, lParam);
}

}  // namespace nx::controls
