// CBrowseServerItemView: a tree of the computers, the OPC servers on them and the servers'
// address spaces. Pane 0 (the source browser) lists every OPC server; pane 1 (the target
// browser) only OPC DX servers, and takes drops: an address-space leaf dragged onto another
// leaf asks the main window to connect the two. A drag carries handles of the dragged nodes,
// never their addresses; a handle that finds no node drops nothing.
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/drag_drop.h"
#include "platform/ui/frame/ctrl_views.h"
#include "platform/ui/local_data.h"
#include "tools/dxclient/app/client_pane.h"
#include "tools/dxclient/app/tree_node_data.h"

namespace nx::dxclient {

class CClientApp;

enum BrowseNodeKind : int {
  kNodeBranch = 6,
  kNodeLeaf = 7,
  kNodeCustomMachines = 11,
  kNodeCustomMachine = 12,
};

// The nodes that drags between the browse panes carry, and the clipboard format of the drag.
nx::ui::DragObjectTable<CTreeNodeData>& DraggedBrowseNodes();
CLIPFORMAT BrowseNodeFormat();

class CBrowseServerItemView : public CTreeView, public CClientPane {
 public:
  static constexpr UINT kTextSourcePane = 5032;
  static constexpr UINT kTextTargetPane = 5033;
  static constexpr UINT kTextCustomMachines = 5039;

  explicit CBrowseServerItemView(CClientApp& app);
  ~CBrowseServerItemView() override;

  CView& PaneView() override { return *this; }
  // Fills the tree's roots; pane 1 takes drops.
  void SetPaneIndex(int index);
  int GetPaneIndex() const { return m_paneIndex; }

  // The node's children filled, as an expansion does.
  void Populate(HTREEITEM item);
  // Back to unfilled, showing its placeholder (the selected item when none is given).
  void ResetNode(HTREEITEM item = nullptr);
  HTREEITEM InsertNode(HTREEITEM parent, const CString& name, const CString& itemId, int kind, CTableObj* object,
                       bool hasChildren, const NETRESOURCEW* resource = nullptr);
  HTREEITEM FindChild(HTREEITEM parent, const CString& name) const;
  HTREEITEM GetCustomMachinesRoot() const;

  void OnPaneNotify(WPARAM code, LPARAM argument) override;
  int GetSelectionKind() override;
  CString GetSelectedCustomMachine() override;

  // A drag of the item (only a leaf is dragged); the effect of the drop.
  DROPEFFECT DragItem(HTREEITEM item);
  // What a drop of `dragged` on the point would do.
  DROPEFFECT DropEffectAt(CTreeNodeData* dragged, CPoint point);

 protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  BOOL Create(LPCWSTR className, LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) override;

 private:
  class DropTarget;

  void AddServerNodes(HTREEITEM item, CTreeNodeData& node);
  void AddAddressSpaceNodes(HTREEITEM item, CTreeNodeData& node);
  void EnumerateNetwork(HTREEITEM item, const NETRESOURCEW* below);
  void SortChildren(HTREEITEM item);

  CClientApp& m_app;
  int m_paneIndex = 0;
  CTreeNodeDataList m_nodes;
  std::unique_ptr<DropTarget> m_dropTarget;
};

}  // namespace nx::dxclient
