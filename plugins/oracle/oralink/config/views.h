// The two panes of the configuration window: the tree of connections, one branch per kind,
// and the list of the items of the connection selected in the tree. Both show the model
// without copying it (texts and images are asked for when drawn), follow its change
// messages, and carry Cut, Copy, Paste and Delete with the connector's clipboard formats.
#pragma once

#include <vector>

#include "platform/ui/frame/ctrl_views.h"
#include "platform/ui/image_list.h"
#include "platform/ui/menu.h"
#include "plugins/oracle/oralink/config/window_notice.h"
#include "plugins/oracle/oralink/model.h"

namespace nx::oralink::config {

class CMainWnd;

class COracleConnectionView final : public CTreeView {
 public:
  explicit COracleConnectionView(CMainWnd& window);

  BOOL Create(LPCWSTR className, LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) override;

  // The connection of the selected item; null when a branch or nothing is selected.
  COracleConnection* GetSelectedConnection() const;
  HTREEITEM Branch(Kind kind) const { return m_branches[kind]; }
  HTREEITEM ItemOf(COracleConnection* connection) const;
  // The item's text as drawn.
  CString ItemText(HTREEITEM item) const;
  // Fills the context menu for a request at the screen point: only when the item there is
  // the selected one.
  void FillContextMenu(CMenu& menu, POINT screen);

 protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  HTREEITEM Insert(COracleConnection* connection);
  void Change(UINT message, COracleConnection* connection);
  void OnSelectionChanged(HTREEITEM previous, HTREEITEM current);
  void OnRightClick();
  void OnDoubleClick();
  void OnCopy();
  void OnPaste();
  void OnDelete();
  static COracleConnection* ConnectionOf(const CTreeCtrl& tree, HTREEITEM item);

  CMainWnd& m_window;
  CImageList m_images;
  HTREEITEM m_branches[2] = {nullptr, nullptr};
  // Set by a double click until it has been served: the tree's own toggling is refused.
  bool m_doubleClicked = false;
};

class COracleItemView final : public CListView {
 public:
  static constexpr int kDefaultColumnWidth = 250;

  explicit COracleItemView(CMainWnd& window);

  BOOL Create(LPCWSTR className, LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) override;

  COracleConnection* GetShownConnection() const { return m_shown; }
  // The items of the selected rows, in row order.
  std::vector<COracleItem*> SelectedItems() const;
  COracleItem* ItemAt(int row) const;
  CString RowText(int row) const;
  void FillContextMenu(CMenu& menu);

 protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnDestroy() override;

 private:
  void Show(COracleConnection* connection);
  void Change(UINT message, COracleItem* item);
  void OnCopy();
  void OnPaste();
  void OnDelete();

  CMainWnd& m_window;
  CImageList m_images;
  COracleConnection* m_shown = nullptr;
};

}  // namespace nx::oralink::config
