#include "server/ui/diagnostics/diagnostics_splitter.h"

#include "server/ui/diagnostics/status_view.h"

namespace nx::diagnostics {

LRESULT CDiagnosticsSplitterWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SIZE && IsWindowVisible()) {
    FitRows(LOWORD(static_cast<DWORD>(lParam)), HIWORD(static_cast<DWORD>(lParam)));
  }
  return CSplitterWnd::WindowProc(message, wParam, lParam);
}

void CDiagnosticsSplitterWnd::FitRows(int width, int height) {
  if (m_form == nullptr || GetRowCount() != 2) return;
  const CSize form = m_form->GetTotalSize();
  int formHeight = form.cy + 2 * (kBorderShare + kBorder);
  if (width < form.cx + 2 * kBorder) formHeight += m_scrollBarHeight;
  if (height <= formHeight) return;
  int current = 0;
  int least = 0;
  GetRowInfo(0, current, least);
  SetRowInfo(1, formHeight, 0);
  SetRowInfo(0, height - kBarSize - formHeight, least);
}

}  // namespace nx::diagnostics
