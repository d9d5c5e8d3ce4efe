/*
 * Turns scroll bar messages, wheel turns and size changes into a position in the document. The
 * position is not stored here: it lives in the window's scroll bars and is read back from them
 * whenever it is needed. User scrolling goes through ScrollToPosition, while new sizes go through
 * UpdateBars.
 */
#include "platform/ui/frame/scroll_view.h"

#include <algorithm>

#include "platform/ui/dc.h"
#include "platform/ui/scroll_bars.h"

void CScrollView::SetScrollSizes(int, SIZE total, SIZE page, SIZE line) {
  m_total = CSize(std::max(total.cx, LONG{0}), std::max(total.cy, LONG{0}));
  m_page = CSize(page.cx > 0 ? page.cx : m_total.cx / 10, page.cy > 0 ? page.cy : m_total.cy / 10);
  // A line is at least one pixel, so a total height of 50 gives a page of 5 and a line of 1, not
  // 0.
  m_line = CSize(line.cx > 0 ? line.cx : std::max(m_total.cx / 100, LONG{1}),
                 line.cy > 0 ? line.cy : std::max(m_total.cy / 100, LONG{1}));
  UpdateBars();
}

CPoint CScrollView::GetScrollPosition() const { return CPoint(GetScrollPos(SB_HORZ), GetScrollPos(SB_VERT)); }

void CScrollView::ScrollToPosition(POINT point) {
  // The bars may stop short of the point, so the distance is taken from the positions read before
  // and after. Going from 0 to 30 moves the contents by -30.
  const CPoint before = GetScrollPosition();
  SetScrollPos(SB_HORZ, point.x);
  SetScrollPos(SB_VERT, point.y);
  const CPoint after = GetScrollPosition();
  if (!(after == before)) ScrollWindow(before.x - after.x, before.y - after.y);
}

void CScrollView::OnPrepareDC(CDC* dc) {
  const CPoint position = GetScrollPosition();
  dc->SetViewportOrg(-position.x, -position.y);
}

void CScrollView::UpdateBars() {
  // Sizes set before the window exists are kept in the members and reach the bars at a later
  // WM_SIZE.
  if (!m_hWnd) return;
  CRect client;
  GetClientRect(&client);
  const CPoint position = GetScrollPosition();
  SCROLLINFO horizontal{sizeof(SCROLLINFO),
                        SIF_RANGE | SIF_PAGE,
                        0,
                        std::max(m_total.cx - 1, LONG{0}),
                        static_cast<UINT>(client.Width()),
                        0,
                        0};
  SCROLLINFO vertical{sizeof(SCROLLINFO),
                      SIF_RANGE | SIF_PAGE,
                      0,
                      std::max(m_total.cy - 1, LONG{0}),
                      static_cast<UINT>(client.Height()),
                      0,
                      0};
  SetScrollInfo(SB_HORZ, &horizontal);
  SetScrollInfo(SB_VERT, &vertical);
  // The new range or page can move the position without ScrollWindow having shifted the pixels, so
  // everything is repainted.
  if (!(GetScrollPosition() == position)) Invalidate();
}

void CScrollView::Scroll(int bar, WORD code, int thumb) {
  const bool vertical = bar == SB_VERT;
  const int line = vertical ? m_line.cy : m_line.cx;
  const int page = vertical ? m_page.cy : m_page.cx;
  const int total = vertical ? m_total.cy : m_total.cx;
  CPoint target = GetScrollPosition();
  // Only the coordinate of the scrolled bar changes; the other keeps its present value.
  int& along = vertical ? target.y : target.x;
  switch (code) {
    case SB_LINEUP:
      along -= line;
      break;
    case SB_LINEDOWN:
      along += line;
      break;
    case SB_PAGEUP:
      along -= page;
      break;
    case SB_PAGEDOWN:
      along += page;
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      along = thumb;
      break;
    case SB_TOP:
      along = 0;
      break;
    case SB_BOTTOM:
      along = total;
      break;
    default:
      return;
  }
  ScrollToPosition(target);
}

LRESULT CScrollView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_HSCROLL:
    case WM_VSCROLL:
      Scroll(message == WM_VSCROLL ? SB_VERT : SB_HORZ, LOWORD(static_cast<DWORD>(wParam)),
             HIWORD(static_cast<DWORD>(wParam)));
      return 0;
    case WM_MOUSEWHEEL: {
      // A notch scrolls three lines.
      const int notches = static_cast<SHORT>(HIWORD(static_cast<DWORD>(wParam))) / WHEEL_DELTA;
      CPoint target = GetScrollPosition();
      // The high word is signed: 0xFF88 is -120, one notch towards the user, which adds three
      // lines to the position.
      target.y -= notches * 3 * m_line.cy;
      ScrollToPosition(target);
      return 0;
    }
    case WM_SIZE: {
      const LRESULT result = CView::WindowProc(message, wParam, lParam);
      UpdateBars();
      return result;
    }
    default:
      return CView::WindowProc(message, wParam, lParam);
  }
}
