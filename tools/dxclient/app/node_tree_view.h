// CNodeTreeView: what the client's tree panes share: a tree of CTreeNodeData nodes whose
// roots are the computers, the servers found on them and the custom remote machines.
#pragma once

#include "platform/ui/frame/ctrl_views.h"
#include "tools/dxclient/app/client_pane.h"
#include "tools/dxclient/app/tree_node_data.h"

namespace nx::dxclient {

class CClientApp;
class COpcServerEntry;

class CNodeTreeView : public CTreeView, public CClientPane {
 public:
  // `customRootKind` and `customMachineKind`: the node kinds of the custom machines root and
  // of a custom machine in this pane.
  CNodeTreeView(CClientApp& app, int customRootKind, int customMachineKind)
      : m_app(app), m_customRootKind(customRootKind), m_customMachineKind(customMachineKind) {}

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

  int GetSelectionKind() override;
  CString GetSelectedCustomMachine() override;
  COpcServerEntry* GetSelectedServer() override;
  // Follows the custom machine list; the rest as every pane does.
  void OnPaneNotify(WPARAM code, LPARAM argument) override;

 protected:
  BOOL Create(LPCWSTR className, LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) override;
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
};

}  // namespace nx::dxclient
