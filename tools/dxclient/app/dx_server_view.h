// CDxServerView: the upper left pane, a tree of the computers and the OPC DX servers on them.
// Below a connected DX server two folders list its source servers and its DX connections; the
// connections sit in folders by their browse paths, so that a connection with several paths
// shows once per path. Selecting a server, source server or connection shows its record in
// the property view; the pane's mode (configuration or monitor) starts and stops the status
// monitors of the connected DX servers.
#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

#include "tools/dxclient/app/node_tree_view.h"
#include "tools/dxclient/core/server_entry.h"

namespace nx::dxclient {

class CClientApp;

enum DxNodeKind : int {
  kNodeSourceServersFolder = 8,
  kNodeSourceServer = 9,
  kNodeConnectionsFolder = 10,
  kNodeConnection = 11,
  kNodePathFolder = 12,
  kNodeDxCustomMachines = 13,
  kNodeDxCustomMachine = 14,
};

class CDxServerView : public CNodeTreeView {
 public:
  static constexpr UINT kTextConfigurationCaption = 5034;
  static constexpr UINT kTextMonitorCaption = 5042;
  static constexpr UINT kTextSourceServersFolder = 5009;
  static constexpr UINT kTextConnectionsFolder = 5010;
  static constexpr UINT kNodeImages = 207;
  static constexpr int kOfflineServerImage = 6;
  enum Mode { kConfigurationMode = 0, kMonitorMode = 1 };

  explicit CDxServerView(CClientApp& app);

  // Fills the tree's roots and sets the caption.
  void FillRoots();
  int GetMode() const { return m_mode; }

  // The node's children filled, as an expansion does; the pane takes the focus.
  void Populate(HTREEITEM item);
  // The command 40004 on the selected node.
  void RefreshSelected();

  // The source servers (DX connections) folder of the server at `path` ("/"-separated names
  // from the top, a leading "/" skipped, names ignoring case); null when a name or the folder
  // is missing.
  HTREEITEM FindSourceServersFolder(const CString& path) const;
  HTREEITEM FindDxConnectionsFolder(const CString& path) const;
  // The DX connections folder above `item` (or `item` itself); null when there is none.
  HTREEITEM ConnectionsFolderAbove(HTREEITEM item) const;

  // One connection node per browse path, in the path's folder chain below `folder` (created
  // as needed).
  void InsertConnectionNodes(HTREEITEM folder, const CString& name, const std::vector<CString>& browsePaths,
                             COpcServerEntry* server);
  // Deletes the connection's node of each browse path and then each path folder left empty.
  void RemoveConnectionNodes(HTREEITEM folder, const CString& name, const std::vector<CString>& browsePaths);
  // Selects and shows the connection of that item identifier ("<path>/<name>"); null when
  // it is not in the tree.
  HTREEITEM SelectConnection(HTREEITEM folder, const CString& itemId);
  // Path folders first, then the rest by name with case, at every level below `item`.
  void SortConnections(HTREEITEM item);
  // "<path>/<name>", or "/<name>" for the path "/".
  static CString ConnectionItemId(const CString& browsePath, const CString& name);

  void OnPaneNotify(WPARAM code, LPARAM argument) override;
  // A leaf of a browse pane dropped onto a leaf of an OPC DX server: a DX connection between
  // the two, adding the dragged item's server as a source server first when asked.
  void OnDropPair(const DropPair& pair) override;

  // The configuration commands on the selected node (each ends quietly on an exception).
  void OnAddSourceServer();
  void OnAddDxConnection();
  void EditSourceServer();
  void EditDxConnection();
  void DeleteSourceServer();
  void DeleteDxConnection();
  void OnResetConfiguration();
  // The record the node stands for: its server, source server or DX connection; null for
  // any other node.
  CTableObj* RecordOf(HTREEITEM item);

 protected:
  bool ListsOnlyDxServers() const override { return true; }
  void FillOwnNode(HTREEITEM item, CTreeNodeData& node) override;
  // By the node and the mode: the monitor mode offers only connecting and disconnecting.
  std::vector<UINT> ContextCommands(CTreeNodeData& node) override;
  bool CanRefresh(int kind) const override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  // The folder chain of `path` below `folder`, created when `create`; null when it is
  // missing and not created.
  HTREEITEM FolderOfPath(HTREEITEM folder, const CString& path, bool create);
  HTREEITEM FindFolder(const CString& path, int folderKind) const;
  void AddSourceServerNodes(HTREEITEM item, COpcServerEntry& server);
  void AddConnectionNodes(HTREEITEM item, COpcServerEntry& server);
  void OnSelectionChanged(HTREEITEM previous, HTREEITEM selected);
  void SetMode(int mode);
  // The node's path with its own name.
  CString FullPath(HTREEITEM item) const;
  // After a failed call: E_NOINTERFACE disconnects the server (true); the message is shown.
  bool ReportFailure(HRESULT result, const CString& error, COpcServerEntry& server);
  int Ask(UINT textId, bool noByDefault) const;
  // Runs `call` unforced; when the server reports the record changed since it was read, asks
  // `question` and on Yes runs it forced (a failure then shows `error`). The result to act
  // on, or none when the command is over (No refreshes the selected node).
  std::optional<HRESULT> ForceOnMismatch(UINT question, const CString& error,
                                         const std::function<HRESULT(bool force)>& call);
  // The source server dialog until a source server is added (its record) or the user
  // cancels or the server has no configuration interface (null); the new node goes into the
  // source servers folder of the server at `serverPath`.
  CSourceServer* AddSourceServerLoop(COpcServerEntry& server, SourceServerAttributes values, const CString& serverPath);
  // The DX connection dialog until a connection is added or the user cancels; the nodes go
  // into the DX connections folder of the server at `serverPath`.
  void AddDxConnectionLoop(COpcServerEntry& server, const DxConnectionAttributes& values,
                           const CString& preferredSource, const CString& serverPath);
  // Runs a command on the selected node when it is of `kind` (any kind: -1), with its server.
  void OnSelected(std::initializer_list<int> kinds, const std::function<void(HTREEITEM, COpcServerEntry&)>& command);

  int m_mode = kConfigurationMode;
};

}  // namespace nx::dxclient
