// CNodeTreeView: what the client's tree panes share: a tree of CTreeNodeData nodes whose
// roots are the computers, the servers found on them and the custom remote machines.
#pragma once

#include <vector>

#include "platform/ui/frame/ctrl_views.h"
#include "tools/dxclient/app/client_pane.h"
#include "tools/dxclient/app/tree_node_data.h"

namespace nx::dxclient {

class CClientApp;
class COpcServerEntry;

class CNodeTreeView : public CTreeView, public CClientPane {
 public:
  static constexpr UINT kCmdRefresh = 40004;
  static constexpr UINT kCmdDisconnect = 40005;
  static constexpr UINT kCmdConnect = 40006;

  // `customRootKind` and `customMachineKind`: the node kinds of the custom machines root and
  // of a custom machine in this pane; `imagesId` the bitmap of its node images (one per kind,
  // and at `offlineServerImage` a server that is not connected).
  CNodeTreeView(CClientApp& app, int customRootKind, int customMachineKind, UINT imagesId, int offlineServerImage)
      : m_app(app),
        m_customRootKind(customRootKind),
        m_customMachineKind(customMachineKind),
        m_imagesId(imagesId),
        m_offlineServerImage(offlineServerImage) {}

  CView& PaneView() override { return *this; }

  // A node below `parent` (null: a root); in a pane that merges names, when `parent` already
  // has a child of that name (ignoring case), that child, and nothing is inserted.
  HTREEITEM InsertNode(HTREEITEM parent, const CString& name, const CString& itemId, int kind, CTableObj* object,
                       bool hasChildren, const NETRESOURCEW* resource = nullptr);
  // The first child of `parent` (null: the roots) named `name` ignoring case.
  HTREEITEM FindChild(HTREEITEM parent, const CString& name) const;
  // The node's children filled, as an expansion does.
  void Populate(HTREEITEM item);
  // Back to unfilled, showing its placeholder (the selected item when none is given).
  void ResetNode(HTREEITEM item = nullptr);
  // The first root of that kind; null when there is none.
  HTREEITEM FindRoot(int kind) const;
  // Every server node shows whether its server is connected; a filled node of a server that
  // is not connected is emptied, so that its address space goes. Done before each painting.
  void UpdateServerImages();
  const CImageList& NodeImages() const { return m_images; }

  // The context menu asked for at `screenPoint` (-1, -1: from the keyboard, at the selected
  // item): the item there is selected and its menu shown, its entries' texts taken from the
  // main window's menu and the chosen command sent to the main window; beside the items the
  // selection is cleared and nothing shows.
  void ShowContextMenu(CPoint screenPoint);
  // The context menu's commands for the node (0: a separator), refresh not counted.
  virtual std::vector<UINT> ContextCommands(CTreeNodeData& node) = 0;
  // Whether the command 40004 refreshes a node of the kind.
  virtual bool CanRefresh(int kind) const = 0;

  int GetSelectionKind() override;
  CString GetSelectedCustomMachine() override;
  COpcServerEntry* GetSelectedServer() override;
  // Follows the custom machine list; the rest as every pane does.
  void OnPaneNotify(WPARAM code, LPARAM argument) override;

 protected:
  BOOL Create(LPCWSTR className, LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) override;
  // Painting, the right button's menu and the keys: Tab moves to the next pane, Space opens the
  // selected item's menu and is then typed as usual.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The computer, network root and custom machines root, as the machine table and the
  // system's network allow.
  void InsertRoots();
  // Whether a machine's node lists only its OPC DX servers.
  virtual bool ListsOnlyDxServers() const = 0;
  // Fills a node of a kind the panes do not share.
  virtual void FillOwnNode(HTREEITEM item, CTreeNodeData& node) = 0;
  // 40006 connects and 40005 disconnects the selected server.
  void HandleConnectionCommands();
  // Connects the server for a node that needs it, telling the panes.
  void ConnectForNode(COpcServerEntry* server);

  CClientApp& m_app;
  CTreeNodeDataList m_nodes;
  bool m_mergeSameNames = false;

 private:
  void AddServerNodes(HTREEITEM item, CTreeNodeData& node);
  void AddNetworkNodes(HTREEITEM item, CTreeNodeData& node);
  void AddCustomMachineNodes(HTREEITEM item);

  int m_customRootKind;
  int m_customMachineKind;
  UINT m_imagesId;
  int m_offlineServerImage;
  CImageList m_images;
};

}  // namespace nx::dxclient
