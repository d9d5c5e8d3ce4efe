#include "platform/ui/frame/ctrl_views.h"

BOOL CCtrlView::Create(LPCWSTR, LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CView::Create(m_className.c_str(), text, style | m_style, rect, parent, id);
}

LRESULT CCtrlView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) return CWnd::WindowProc(message, wParam, lParam);
  return CView::WindowProc(message, wParam, lParam);
}

// The control objects only send messages to the window; they never take it over, so the
// view stays the window's object.
CListCtrl& CListView::GetListCtrl() const {
  m_list.m_hWnd = m_hWnd;
  return m_list;
}

CTreeCtrl& CTreeView::GetTreeCtrl() const {
  m_tree.m_hWnd = m_hWnd;
  return m_tree;
}
