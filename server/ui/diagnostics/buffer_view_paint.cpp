// CBufferView: fonts, cells, scrolling and painting.
#include <algorithm>

#include "platform/sync/scoped_lock.h"
#include "platform/ui/dc.h"
#include "server/ui/diagnostics/buffer_view.h"
#include "server/ui/diagnostics/diagnostics_ids.h"

namespace nx::diagnostics {

LRESULT CBufferView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      const LRESULT result = CScrollView::WindowProc(message, wParam, lParam);
      SetDisplayFont(m_face, m_size);
      return result;
    }
    case WM_SIZE: {
      const LRESULT result = CScrollView::WindowProc(message, wParam, lParam);
      OnSize(LOWORD(static_cast<DWORD>(lParam)), HIWORD(static_cast<DWORD>(lParam)));
      return result;
    }
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
      OnScroll(message, wParam, lParam);
      return 0;
    case WM_CONTEXTMENU:
      OnContextMenu(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
      return 0;
    default:
      return CScrollView::WindowProc(message, wParam, lParam);
  }
}

void CBufferView::SetDisplayFont(const CString& face, int size) {
  m_face = face;
  m_size = size;
  m_font.DeleteObject();
  if (size <= 0 || face.IsEmpty() || !m_font.CreatePointFont(size * 10, face)) {
    m_face = kDefaultFace;
    m_size = kDefaultFontSize;
    m_font.CreatePointFont(m_size * 10, m_face);
  }
  m_largeFont.DeleteObject();
  m_largeFont.CreatePointFont((m_size - 2) * 20, m_face);
  {
    CClientDC dc(this);
    CFont* previous = dc.SelectObject(&m_font);
    const CSize eight = dc.GetTextExtent(u"8", 1);
    dc.SelectObject(previous);
    m_cellWidth = 2 * eight.cx;
    m_lineHeight = 2 * eight.cy;
  }
  CRect client;
  GetClientRect(&client);
  OnSize(client.Width(), client.Height());
}

void CBufferView::OnSize(int width, int height) {
  if (m_cellWidth <= 0 || m_lineHeight <= 0) return;
  m_cellsPerLine = width / m_cellWidth;
  m_cellsPerLine -= m_cellsPerLine % 3;
  m_visibleUnits = height / m_lineHeight;
  m_offscreen.DeleteObject();
  {
    CClientDC dc(this);
    m_hasOffscreen = m_offscreen.CreateCompatibleBitmap(&dc, width + 2, height + 2) != FALSE;
  }
  nx::sync::ScopedLock lock(m_lock);
  UpdateScrollSizes();
}

DWORD CBufferView::BytesPerLine() const {
  return CFrameBuffer::BytesPerLine(m_cellsPerLine * m_cellWidth, m_cellWidth / 2);
}

LONG CBufferView::LinePitch() const { return m_lineHeight * 5 / 2; }

int CBufferView::ContentUnits() const {
  if (m_cellsPerLine < 3 || m_lineHeight <= 0) return 0;
  // The frames' lines, each five digit heights, in units of a line height (two).
  const unsigned long long height = static_cast<unsigned long long>(m_buffer.LineCount(BytesPerLine())) *
                                    static_cast<unsigned long long>(LinePitch());
  const unsigned long long units = (height + static_cast<unsigned long long>(m_lineHeight) - 1) / m_lineHeight;
  return units <= static_cast<unsigned long long>(m_visibleUnits) ? 0 : static_cast<int>(units);
}

bool CBufferView::UpdateScrollSizes() {
  m_extentDirty = false;
  const int units = ContentUnits();
  const LONG height = units > 0 ? units * m_lineHeight + m_lineHeight / 2 : 0;
  if (height == m_extent.cy) return false;
  m_extent = CSize(0, height);
  SetScrollSizes(MM_TEXT, m_extent, CSize(0, m_visibleUnits * m_lineHeight), CSize(0, m_lineHeight));
  if (m_autoScroll && units > 0) ScrollToPosition(CPoint(0, (units - m_visibleUnits) * m_lineHeight));
  return true;
}

void CBufferView::OnPaint() {
  nx::sync::ScopedLock lock(m_lock);
  // A changed extent moves the bars and the position: this paint ends there, and the window,
  // still invalid, is painted again with the new position.
  if (m_extentDirty && UpdateScrollSizes()) return;
  CPaintDC dc(this);
  OnPrepareDC(&dc);
  const CPoint origin = GetScrollPosition();
  CRect clip(dc.m_ps.rcPaint);
  clip.OffsetRect(origin.x, origin.y);
  dc.IntersectClipRect(&clip);
  if (dc.m_ps.fErase) EraseOutsideText(dc, clip);
  DrawText(dc);
}

void CBufferView::EraseOutsideText(CDC& dc, const CRect& clip) {
  const CPoint origin = GetScrollPosition();
  // Below the last whole line, and right of the last whole cell; the text area is filled by
  // the drawing.
  const LONG textBottom = origin.y + m_visibleUnits * m_lineHeight;
  const LONG textRight = origin.x + m_cellsPerLine * m_cellWidth;
  const CRect below(clip.left, std::max(clip.top, textBottom), clip.right, clip.bottom);
  const CRect right(std::max(clip.left, textRight), clip.top, clip.right, std::min(clip.bottom, textBottom));
  if (below.top < below.bottom) dc.FillRect(&below, &m_background);
  if (right.left < right.right && right.top < right.bottom) dc.FillRect(&right, &m_background);
}

void CBufferView::DrawText(CDC& dc) {
  if (m_cellsPerLine < 3 || m_visibleUnits == 0) return;
  const CPoint origin = GetScrollPosition();
  // The first whole line at or below the position, so that at the end the newest line fits.
  const auto first = static_cast<DWORD>((origin.y + LinePitch() - 1) / LinePitch());
  CRect client;
  GetClientRect(&client);
  const CRect text(0, client.top + origin.y, m_cellsPerLine * m_cellWidth, origin.y + m_visibleUnits * m_lineHeight);
  CFont* large = m_displayMode == kDisplayCharacters ? &m_largeFont : nullptr;
  if (m_hasOffscreen) {
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    memory.SelectObject(&m_offscreen);
    memory.SelectObject(&m_background);
    memory.SelectStockObject(NULL_PEN);
    memory.SelectObject(&m_font);
    memory.SetBkMode(TRANSPARENT);
    const CRect area(0, 0, text.Width(), text.Height());
    memory.FillRect(&area, &m_background);
    m_buffer.Draw(memory, area, first, large);
    dc.BitBlt(text.left, text.top, text.Width(), text.Height(), &memory, 0, 0, SRCCOPY);
  } else {
    dc.FillRect(&text, &m_background);
    CFont* previous = dc.SelectObject(&m_font);
    dc.SetBkMode(TRANSPARENT);
    m_buffer.Draw(dc, text, first, large);
    dc.SelectObject(previous);
  }
}

void CBufferView::OnScroll(UINT message, WPARAM wParam, LPARAM lParam) {
  const int bar = message == WM_VSCROLL ? SB_VERT : SB_HORZ;
  {
    nx::sync::ScopedLock lock(m_lock);
    m_autoScroll = false;
  }
  if (LOWORD(static_cast<DWORD>(wParam)) == SB_THUMBTRACK) {
    // The 32-bit position: the message carries only 16 bits.
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_TRACKPOS, 0, 0, 0, 0, 0};
    GetScrollInfo(bar, &info, SIF_TRACKPOS);
    CPoint target = GetScrollPosition();
    (bar == SB_VERT ? target.y : target.x) = info.nTrackPos;
    ScrollToPosition(target);
  } else {
    CScrollView::WindowProc(message, wParam, lParam);
  }
  Invalidate(TRUE);
}

void CBufferView::OnToggleAutoScroll() {
  {
    nx::sync::ScopedLock lock(m_lock);
    m_autoScroll = !m_autoScroll;
    const int units = ContentUnits();
    if (m_autoScroll && units > 0) ScrollToPosition(CPoint(0, (units - m_visibleUnits) * m_lineHeight));
  }
  Invalidate(TRUE);
}

}  // namespace nx::diagnostics
