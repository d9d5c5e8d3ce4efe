// Views that are controls: a CCtrlView's window is of a control's class (a list view, a
// tree view), so the control's behaviour is the view's and the control paints itself;
// CListView and CTreeView reach their control through GetListCtrl and GetTreeCtrl.
#pragma once

#include <string>

#include "platform/ui/frame/view.h"
#include "platform/ui/list_ctrl.h"
#include "platform/ui/tree_ctrl.h"

class CCtrlView : public CView {
 public:
  CCtrlView(LPCWSTR className, DWORD style) : m_className(className), m_style(style) {}

  // Makes the control's window with the view's class and style besides `style`.
  BOOL Create(LPCWSTR className, LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) override;

 protected:
  // The control paints itself: WM_PAINT goes to its behaviour, not to OnDraw.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  std::u16string m_className;
  DWORD m_style;
};

class CListView : public CCtrlView {
 public:
  CListView() : CCtrlView(WC_LISTVIEW, LVS_REPORT) {}
  ~CListView() override { m_list.m_hWnd = nullptr; }
  // The view's own window, driven as a list control.
  CListCtrl& GetListCtrl() const;

 private:
  mutable CListCtrl m_list;
};

class CTreeView : public CCtrlView {
 public:
  CTreeView() : CCtrlView(WC_TREEVIEW, 0) {}
  ~CTreeView() override { m_tree.m_hWnd = nullptr; }
  // The view's own window, driven as a tree control.
  CTreeCtrl& GetTreeCtrl() const;

 private:
  mutable CTreeCtrl m_tree;
};
