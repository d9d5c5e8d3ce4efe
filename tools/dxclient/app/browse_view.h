// CBrowseServerItemView: a tree of the computers, the OPC servers on them and the servers'
// address spaces. Pane 0 (the source browser) lists every OPC server; pane 1 (the target
// browser) only OPC DX servers, and takes drops: an address-space leaf dragged onto another
// leaf asks the main window to connect the two. A drag carries handles of the dragged nodes,
// never their addresses; a handle that finds no node drops nothing.
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/drag_drop.h"
#include "platform/ui/local_data.h"
#include "tools/dxclient/app/node_tree_view.h"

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

class CBrowseServerItemView : public CNodeTreeView {
 public:
  static constexpr UINT kTextSourcePane = 5032;
  static constexpr UINT kTextTargetPane = 5033;
  static constexpr UINT kTextCustomMachines = 5039;
  static constexpr UINT kNodeImages = 205;
  static constexpr int kOfflineServerImage = 8;

  explicit CBrowseServerItemView(CClientApp& app);
  ~CBrowseServerItemView() override;

  // Fills the tree's roots; pane 1 takes drops.
  void SetPaneIndex(int index);
  int GetPaneIndex() const { return m_paneIndex; }

  HTREEITEM GetCustomMachinesRoot() const { return FindRoot(kNodeCustomMachines); }

  // A drag of the item (only a leaf is dragged); the effect of the drop.
  DROPEFFECT DragItem(HTREEITEM item);
  // What a drop of `dragged` on the point would do.
  DROPEFFECT DropEffectAt(CTreeNodeData* dragged, CPoint point);

 protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 protected:
  bool ListsOnlyDxServers() const override { return m_paneIndex == 1; }
  void FillOwnNode(HTREEITEM item, CTreeNodeData& node) override;
  // A server: disconnect or connect; the custom machines root: add one; a custom machine:
  // remove it.
  std::vector<UINT> ContextCommands(CTreeNodeData& node) override;
  bool CanRefresh(int kind) const override;

 private:
  class DropTarget;

  void AddAddressSpaceNodes(HTREEITEM item, CTreeNodeData& node);

  int m_paneIndex = 0;
  std::unique_ptr<DropTarget> m_dropTarget;
};

}  // namespace nx::dxclient
