#include "platform/ui/frame/ctrl_views.h"

BOOL CCtrlView::Create(LPCWSTR, LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CView::Create(className_.c_str(), text, style | style_, rect, parent, id);
}

LRESULT CCtrlView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) return CWnd::WindowProc(message, wParam, lParam);
  return CView::WindowProc(message, wParam, lParam);
}

// The control objects only send messages to the window; they never take it over, so the
// view stays the window's object.
CListCtrl& CListView::GetListCtrl() const {
  list_.m_hWnd = m_hWnd;
  return list_;
}

CTreeCtrl& CTreeView::GetTreeCtrl() const {
  tree_.m_hWnd = m_hWnd;
  return tree_;
}
