// CScrollView: a view larger than its window, scrolled by its scroll bars (scroll_bars.h).
// The view sets its total size (and how far a page and a line scroll); the bars follow the
// window's size, a user's scrolling moves the position, and painting shifts the drawing by
// it (OnPrepareDC sets the viewport origin), so OnDraw draws in the document's coordinates.
#pragma once

#include "platform/ui/frame/view.h"

inline constexpr int MM_TEXT = 1;

class CScrollView : public CView {
 public:
  // MM_TEXT: sizes in pixels. A page defaults to a tenth of the total, a line to a
  // hundredth.
  void SetScrollSizes(int mapMode, SIZE total, SIZE page = CSize(), SIZE line = CSize());
  CSize GetTotalSize() const { return m_total; }
  CPoint GetScrollPosition() const;
  // Scrolls so that the point is at the window's top left, as far as the total allows.
  void ScrollToPosition(POINT point);

  void OnPrepareDC(CDC* dc) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // Sets the bars for the window's size, keeping the position within reach.
  void UpdateBars();
  void Scroll(int bar, WORD code, int thumb);

  CSize m_total;
  CSize m_page;
  CSize m_line;
};
