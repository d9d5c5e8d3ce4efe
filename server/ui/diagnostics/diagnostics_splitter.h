// The splitter of a channel's diagnostics window: the terminal view above, the counter form
// below. When the window is resized the form keeps its natural height (its template's, with
// room for a horizontal scroll bar when the window is narrower than the form) and the
// terminal takes the rest; only while the window is too low for that do the rows keep their
// sizes.
#pragma once

#include "platform/ui/frame/splitter_wnd.h"

namespace nx::diagnostics {

class CStatusView;

class CDiagnosticsSplitterWnd : public CSplitterWnd {
 public:
  // The border a pane shares with the bar, and a pane's own border.
  static constexpr int kBorderShare = 1;
  static constexpr int kBorder = 2;
  // The height of a horizontal scroll bar.
  static constexpr int kScrollBarHeight = 17;

  void SetStatusView(CStatusView* form) { m_form = form; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void FitRows(int width, int height);

  CStatusView* m_form = nullptr;
  int m_scrollBarHeight = kScrollBarHeight;
};

}  // namespace nx::diagnostics
