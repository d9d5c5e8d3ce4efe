/*
 * Shows DX servers in a tree, with each server's source servers and DX connections in two folders,
 * and tells the other views which record is selected. A connection has one node per browse path,
 * below path folders that are created when needed and pruned when empty. Source server and
 * connection nodes hold their server and a display name, not the record, so RecordOf looks the
 * record up by name each time. m_mode separates configuring from monitoring: it decides the
 * context commands and double clicks, and whether the folder fills stop and restart the server's
 * monitor.
 */
#include "tools/dxclient/app/dx_server_view.h"

#include <string_view>

#include "platform/ui/list_view_messages.h"
#include "platform/ui/tree_view_messages.h"
#include "platform/ui/wait_cursor.h"
#include "tools/dxclient/app/client_app.h"
#include "tools/dxclient/app/client_ids.h"
#include "tools/dxclient/core/machine.h"
#include "tools/dxclient/core/server_entry.h"

namespace nx::dxclient {
namespace {

// The "/"-separated names of a path, a leading "/" skipped; empty names are skipped too.
std::vector<CString> PathNames(const CString& path) {
  // For example, "/a//b/" gives a and b, while "/" and an empty path give no names at all.
  std::u16string_view rest(static_cast<const WCHAR*>(path));
  if (!rest.empty() && rest.front() == u'/') rest.remove_prefix(1);
  std::vector<CString> names;
  while (!rest.empty()) {
    const std::size_t slash = rest.find(u'/');
    const std::u16string_view name = rest.substr(0, slash);
    // The view does not end in a null character, so the name is copied into a string before its
    // pointer is passed on.
    if (!name.empty()) names.emplace_back(std::u16string(name).c_str());
    if (slash == std::u16string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }
  return names;
}

// Path folders before everything else; otherwise the names by code point.
int CompareNodes(LPARAM first, LPARAM second, LPARAM) {
  auto* a = reinterpret_cast<CTreeNodeData*>(first);
  auto* b = reinterpret_cast<CTreeNodeData*>(second);
  if (a == nullptr || b == nullptr) return 0;
  const int kindA = a->GetKind();
  const int kindB = b->GetKind();
  // Different kinds that are both no path folder compare as equal. Among names of one kind, "Z"
  // comes before "a", as case is not folded.
  if (kindA != kindB) {
    if (kindA == kNodePathFolder) return -1;
    if (kindB == kNodePathFolder) return 1;
    return 0;
  }
  const CString nameA = a->GetDisplayName();
  const CString nameB = b->GetDisplayName();
  const std::u16string_view textA(static_cast<const WCHAR*>(nameA));
  const std::u16string_view textB(static_cast<const WCHAR*>(nameB));
  return textA < textB ? -1 : (textB < textA ? 1 : 0);
}

}  // namespace

CDxServerView::CDxServerView(CClientApp& app)
    : CNodeTreeView(app, kNodeDxCustomMachines, kNodeDxCustomMachine, kNodeImages, kOfflineServerImage) {
  m_mergeSameNames = true;
  HandleCommand(40004, [this] { RefreshSelected(); });
  HandleCommand(40002, [this] { OnAddSourceServer(); });
  HandleCommand(40003, [this] { OnAddDxConnection(); });
  HandleCommand(40011, [this] { OnResetConfiguration(); });
  // The delete and edit commands are shared by both kinds of record, so the selected node picks
  // the method; on other kinds they do nothing.
  HandleCommand(kCmdDeleteRecord, [this] {
    if (GetSelectionKind() == kNodeSourceServer) DeleteSourceServer();
    if (GetSelectionKind() == kNodeConnection) DeleteDxConnection();
  });
  HandleCommand(kCmdEditRecord, [this] {
    if (GetSelectionKind() == kNodeSourceServer) EditSourceServer();
    if (GetSelectionKind() == kNodeConnection) EditDxConnection();
  });
  HandleConnectionCommands();
}

void CDxServerView::FillRoots() {
  InsertRoots();
  SetWindowText(m_app.LoadText(kTextConfigurationCaption));
}

void CDxServerView::Populate(HTREEITEM item) {
  CNodeTreeView::Populate(item);
  SetFocus();
}

std::vector<UINT> CDxServerView::ContextCommands(CTreeNodeData& node) {
  constexpr UINT kAddSource = 40002;
  constexpr UINT kAddConnection = 40003;
  constexpr UINT kResetConfiguration = 40011;
  const bool configuring = m_mode == kConfigurationMode;
  switch (node.GetKind()) {
    case kNodeOpcServer: {
      auto* server = static_cast<COpcServerEntry*>(node.GetObject());
      // A node without a server object is treated like a disconnected server: connecting is the
      // one command offered, in either mode.
      if (server == nullptr || !server->IsConnected()) return {kCmdConnect};
      if (!configuring) return {kCmdDisconnect};
      // The zeros split the commands into groups: disconnecting, adding and resetting.
      return {kCmdDisconnect, 0, kAddSource, kAddConnection, 0, kResetConfiguration};
    }
    case kNodeSourceServersFolder:
      return configuring ? std::vector<UINT>{kAddSource} : std::vector<UINT>{};
    case kNodeConnectionsFolder:
      return configuring ? std::vector<UINT>{kAddConnection} : std::vector<UINT>{};
    case kNodeSourceServer:
    case kNodeConnection:
      return configuring ? std::vector<UINT>{kCmdRemove, kCmdProperties} : std::vector<UINT>{};
    case kNodeDxCustomMachines:
      return configuring ? std::vector<UINT>{kCmdAddMachine} : std::vector<UINT>{};
    case kNodeDxCustomMachine:
      return configuring ? std::vector<UINT>{kCmdRemove} : std::vector<UINT>{};
    default:
      return {};
  }
}

bool CDxServerView::CanRefresh(int kind) const {
  // Kind 7 names no node of this pane; the main window's enabling of 40004 counts it too.
  constexpr int kNoNodeOfThisPane = 7;
  // The ranges compare kinds by number, so they depend on the order of the kNode constants; a kind
  // added or moved inside a range becomes refreshable. kNodeDxCustomMachine is tested by itself.
  return (kind >= kNodeLocalComputer && kind <= kNodeOpcServer) ||
         (kind >= kNoNodeOfThisPane && kind <= kNodeConnection) || kind == kNodeDxCustomMachine;
}

void CDxServerView::FillOwnNode(HTREEITEM item, CTreeNodeData& node) {
  auto* server = static_cast<COpcServerEntry*>(node.GetObject());
  // Path folders are inserted without an object, so they stop here and keep the children that
  // InsertConnectionNodes gave them.
  if (server == nullptr) return;
  switch (node.GetKind()) {
    case kNodeOpcServer:
      ConnectForNode(server);
      // Old children go first, so filling a server again does not double its folders. Both new
      // folders carry the server, which their own later fill needs.
      DeleteChildren(GetTreeCtrl(), item);
      InsertNode(item, m_app.LoadText(kTextSourceServersFolder), CString(), kNodeSourceServersFolder, server, true);
      InsertNode(item, m_app.LoadText(kTextConnectionsFolder), CString(), kNodeConnectionsFolder, server, true);
      return;
    case kNodeSourceServersFolder:
      AddSourceServerNodes(item, *server);
      return;
    case kNodeConnectionsFolder:
      AddConnectionNodes(item, *server);
      return;
    default:
      return;
  }
}

void CDxServerView::AddSourceServerNodes(HTREEITEM item, COpcServerEntry& server) {
  const bool monitoring = m_mode == kMonitorMode;
  // The monitor is stopped before the query and started again at the end. Keep early returns out
  // from between, or the server stays unmonitored in monitor mode.
  if (monitoring) server.StopMonitor();
  DeleteChildren(GetTreeCtrl(), item);
  // A null list leaves the folder empty, as the old nodes are already gone.
  if (CSourceServerList* list = server.QuerySourceServers()) {
    for (int i = 0; i < list->GetCount(); ++i)
      InsertNode(item, CString(list->GetServer(i)->GetName()), CString(), kNodeSourceServer, &server, false);
  }
  GetTreeCtrl().SortChildren(item);
  if (monitoring) server.StartMonitor();
}

// Follows the same stop, query and restart order as AddSourceServerNodes, but a connection with
// the browse paths "/" and "/a" gets two nodes: one directly in the folder and one in the path
// folder a.
void CDxServerView::AddConnectionNodes(HTREEITEM item, COpcServerEntry& server) {
  const bool monitoring = m_mode == kMonitorMode;
  if (monitoring) server.StopMonitor();
  DeleteChildren(GetTreeCtrl(), item);
  if (CDxConnectionList* list = server.QueryDXConnections()) {
    for (int i = 0; i < list->GetCount(); ++i) {
      CDxConnection* connection = list->GetConnection(i);
      InsertConnectionNodes(item, CString(connection->GetName()), connection->GetBrowsePaths(), &server);
    }
  }
  SortConnections(item);
  if (monitoring) server.StartMonitor();
}

void CDxServerView::RefreshSelected() {
  CTreeCtrl& tree = GetTreeCtrl();
  HTREEITEM item = tree.GetSelectedItem();
  CTreeNodeData* node = NodeOf(tree, item);
  if (node == nullptr) return;
  CWaitCursor wait;
  auto* server = static_cast<COpcServerEntry*>(node->GetObject());
  // The name is kept as a copy because the selected node may be deleted below, before the name is
  // used for the last time.
  const CString name = node->GetDisplayName();
  if (node->GetKind() == kNodeSourceServer && server != nullptr) {
    // A source server has a single node that stays in place, so just its record is read again and
    // the views are told. Find's result is passed on even if it is null.
    server->RefreshSourceServer(name);
    m_app.NotifyViews(kNotifySelected, reinterpret_cast<LPARAM>(server->SourceServers().Find(name)));
    return;
  }
  if (node->GetKind() != kNodeConnection || server == nullptr) {
    ResetNode(item);
    return;
  }
  // Has to be found while the item still exists; RemoveConnectionNodes deletes it, and item must
  // not be used after that.
  HTREEITEM folder = ConnectionsFolderAbove(item);
  if (folder == nullptr) return;
  // Painting is off while nodes are removed and inserted again. The code from here on has no
  // return before SetRedraw(TRUE), which would leave the tree frozen.
  SetRedraw(FALSE);
  // The old nodes are removed first, since a refresh can change the browse paths, and the old
  // paths are needed to find them.
  if (auto* old = static_cast<CDxConnection*>(server->DxConnections().Find(name)))
    RemoveConnectionNodes(folder, name, old->GetBrowsePaths());
  server->RefreshDXConnection(name);
  // Looked up again rather than reusing the old pointer, as the refresh may have replaced or
  // dropped the record. If it is gone, its nodes stay removed.
  auto* connection = static_cast<CDxConnection*>(server->DxConnections().Find(name));
  if (connection != nullptr) {
    InsertConnectionNodes(folder, name, connection->GetBrowsePaths(), server);
    SortConnections(folder);
    const std::vector<CString>& paths = connection->GetBrowsePaths();
    // The node under the first browse path is selected, even if the refresh began on a node under
    // another one. Without any path, or if that node is not found, the folder is selected instead.
    if (paths.empty() || SelectConnection(folder, ConnectionItemId(paths.front(), name)) == nullptr) {
      tree.SelectItem(folder);
      tree.EnsureVisible(folder);
    }
  }
  SetRedraw(TRUE);
  Invalidate();
  // Selecting the folder makes OnSelectionChanged report a null record, so this last notice puts
  // the views back on the connection.
  if (connection != nullptr) m_app.NotifyViews(kNotifySelected, reinterpret_cast<LPARAM>(connection));
}

// Walks the path's names down from the root and stops at the first OPC server node, ignoring the
// names after it; then looks for the folder kind among the direct children. A path without names,
// or with a name not in the tree, gives null. So does a server whose folders have not been
// inserted yet.
HTREEITEM CDxServerView::FindFolder(const CString& path, int folderKind) const {
  CTreeCtrl& tree = GetTreeCtrl();
  HTREEITEM at = nullptr;
  for (const CString& name : PathNames(path)) {
    CTreeNodeData* node = NodeOf(tree, at);
    if (node != nullptr && node->GetKind() == kNodeOpcServer) break;
    at = FindChild(at, name);
    if (at == nullptr) return nullptr;
  }
  if (at == nullptr) return nullptr;
  for (HTREEITEM child = tree.GetChildItem(at); child != nullptr; child = tree.GetNextSiblingItem(child)) {
    CTreeNodeData* node = NodeOf(tree, child);
    if (node != nullptr && node->GetKind() == folderKind) return child;
  }
  return nullptr;
}

HTREEITEM CDxServerView::FindSourceServersFolder(const CString& path) const {
  return FindFolder(path, kNodeSourceServersFolder);
}

HTREEITEM CDxServerView::FindDxConnectionsFolder(const CString& path) const {
  return FindFolder(path, kNodeConnectionsFolder);
}

HTREEITEM CDxServerView::ConnectionsFolderAbove(HTREEITEM item) const {
  CTreeCtrl& tree = GetTreeCtrl();
  // The search starts with the item itself, so the connections folder gives itself back. Items
  // outside such a folder, such as a source server, give null.
  for (HTREEITEM at = item; at != nullptr; at = tree.GetParentItem(at)) {
    CTreeNodeData* node = NodeOf(tree, at);
    if (node != nullptr && node->GetKind() == kNodeConnectionsFolder) return at;
  }
  return nullptr;
}

// Follows the path below the given folder and returns the last folder reached; for "/" that is the
// starting folder itself. A missing name is inserted as a path folder if create is set, otherwise
// the result is null.
HTREEITEM CDxServerView::FolderOfPath(HTREEITEM folder, const CString& path, bool create) {
  HTREEITEM at = folder;
  for (const CString& name : PathNames(path)) {
    HTREEITEM next = FindChild(at, name);
    if (next == nullptr && create) next = InsertNode(at, name, CString(), kNodePathFolder, nullptr, false);
    if (next == nullptr) return nullptr;
    at = next;
  }
  return at;
}

CString CDxServerView::ConnectionItemId(const CString& browsePath, const CString& name) {
  CString itemId;
  // The root already ends in the separator: "/" with c1 gives "/c1", while "/a" with c1 gives
  // "/a/c1". SelectConnection splits such an id again at its last slash.
  if (browsePath == u"/") {
    itemId.Format(u"/%s", static_cast<const WCHAR*>(name));
  } else {
    itemId.Format(u"%s/%s", static_cast<const WCHAR*>(browsePath), static_cast<const WCHAR*>(name));
  }
  return itemId;
}

void CDxServerView::InsertConnectionNodes(HTREEITEM folder, const CString& name,
                                          const std::vector<CString>& browsePaths, COpcServerEntry* server) {
  for (const CString& path : browsePaths) {
    HTREEITEM at = FolderOfPath(folder, path, true);
    if (at != nullptr) InsertNode(at, name, ConnectionItemId(path, name), kNodeConnection, server, false);
  }
}

void CDxServerView::RemoveConnectionNodes(HTREEITEM folder, const CString& name,
                                          const std::vector<CString>& browsePaths) {
  CTreeCtrl& tree = GetTreeCtrl();
  // Each path is handled by itself, and one that is not in the tree is skipped. If c1 was the only
  // node under "/a/b", b is deleted, and then a if nothing else is in it.
  for (const CString& path : browsePaths) {
    HTREEITEM at = FolderOfPath(folder, path, false);
    if (at == nullptr) continue;
    if (HTREEITEM connection = FindChild(at, name)) tree.DeleteItem(connection);
    // Prune the path folders this left empty, up to the DX connections folder.
    while (at != nullptr && tree.GetChildItem(at) == nullptr) {
      CTreeNodeData* node = NodeOf(tree, at);
      // The kind test ends the climb at the DX connections folder, which stays even when it is
      // empty.
      if (node == nullptr || node->GetKind() != kNodePathFolder) break;
      // The parent is read before the delete, after which the handle is no longer valid.
      HTREEITEM parent = tree.GetParentItem(at);
      tree.DeleteItem(at);
      at = parent;
    }
  }
}

HTREEITEM CDxServerView::SelectConnection(HTREEITEM folder, const CString& itemId) {
  const std::u16string_view id(static_cast<const WCHAR*>(itemId));
  const std::size_t slash = id.rfind(u'/');
  // "/a/b/c1" gives the path "/a/b" and the name c1. For "/c1", or an id without a slash, the path
  // is empty and FolderOfPath returns the folder itself.
  const CString path(std::u16string(id.substr(0, slash == std::u16string_view::npos ? 0 : slash)).c_str());
  const CString name(std::u16string(slash == std::u16string_view::npos ? id : id.substr(slash + 1)).c_str());
  HTREEITEM at = FolderOfPath(folder, path, false);
  HTREEITEM found = at != nullptr ? FindChild(at, name) : nullptr;
  if (found == nullptr) return nullptr;
  // Selecting the item also runs OnSelectionChanged through the tree's notification, so the other
  // views are told of it.
  GetTreeCtrl().SelectItem(found);
  GetTreeCtrl().EnsureVisible(found);
  return found;
}

void CDxServerView::SortConnections(HTREEITEM item) {
  CTreeCtrl& tree = GetTreeCtrl();
  TVSORTCB sort{item, CompareNodes, 0};
  tree.SortChildrenCB(&sort);
  // SortChildrenCB orders one level only, so every path folder is sorted by a further call of this
  // method.
  for (HTREEITEM child = tree.GetChildItem(item); child != nullptr; child = tree.GetNextSiblingItem(child)) {
    CTreeNodeData* node = NodeOf(tree, child);
    if (node != nullptr && node->GetKind() == kNodePathFolder) SortConnections(child);
  }
}

void CDxServerView::SetMode(int mode) {
  // A value other than kMonitorMode counts as the configuration mode.
  m_mode = mode == kMonitorMode ? kMonitorMode : kConfigurationMode;
  SetWindowText(m_app.LoadText(m_mode == kMonitorMode ? kTextMonitorCaption : kTextConfigurationCaption));
  CMachineList& machines = m_app.Machines();
  for (int i = 0; i < machines.GetCount(); ++i) {
    COpcServerList& servers = static_cast<CMachine*>(machines.GetAt(i))->Servers();
    for (int j = 0; j < servers.GetCount(); ++j) {
      COpcServerEntry* server = servers.GetServer(j);
      // Only DX servers connected at this moment are switched. In monitor mode, filling a server's
      // folder later calls StartMonitor as well.
      if (!server->IsConnected() || !server->IsDxServer()) continue;
      if (m_mode == kMonitorMode) {
        server->StartMonitor();
      } else {
        server->StopMonitor();
      }
    }
  }
}

void CDxServerView::OnPaneNotify(WPARAM code, LPARAM argument) {
  // The argument carries the new mode. This notice ends here; the others go on to the base class.
  if (code == kNotifyViewMode) {
    SetMode(static_cast<int>(argument));
  } else {
    CNodeTreeView::OnPaneNotify(code, argument);
  }
}

// Returns the record behind a node, or null for folders, machines and names that the server's
// lists do not hold. The nodes of one connection under several browse paths share its name and so
// give the same record.
CTableObj* CDxServerView::RecordOf(HTREEITEM item) {
  CTreeNodeData* node = NodeOf(GetTreeCtrl(), item);
  if (node == nullptr) return nullptr;
  auto* server = static_cast<COpcServerEntry*>(node->GetObject());
  if (server == nullptr) return nullptr;
  switch (node->GetKind()) {
    case kNodeOpcServer:
      return server;
    case kNodeSourceServer:
      return server->SourceServers().Find(node->GetDisplayName());
    case kNodeConnection:
      return server->DxConnections().Find(node->GetDisplayName());
    default:
      return nullptr;
  }
}

void CDxServerView::OnSelectionChanged(HTREEITEM previous, HTREEITEM selected) {
  CTreeCtrl& tree = GetTreeCtrl();
  // Bold marks the selected node if it has a record. It is removed from the previous node without
  // asking whether it was set, and there is no previous node on the first selection.
  if (previous != nullptr) tree.SetItemState(previous, 0, TVIS_BOLD);
  CTableObj* record = RecordOf(selected);
  if (record != nullptr) tree.SetItemState(selected, TVIS_BOLD, TVIS_BOLD);
  // Null is sent too, so the views learn that the selection has no record.
  m_app.NotifyViews(kNotifySelected, reinterpret_cast<LPARAM>(record));
}

BOOL CDxServerView::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message != WM_NOTIFY) return CTreeView::OnChildNotify(message, wParam, lParam, result);
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  switch (header->code) {
    case TVN_ITEMEXPANDINGW: {
      const auto& change = *reinterpret_cast<NMTREEVIEWW*>(header);
      // The children are filled in before the node opens; collapsing does not set TVE_EXPAND and
      // fills nothing. The result 0 lets the tree go on with the change.
      if ((change.action & TVE_EXPAND) != 0) Populate(change.itemNew.hItem);
      if (result != nullptr) *result = 0;
      return TRUE;
    }
    case NM_DBLCLK: {
      // In the configuration mode a double click edits a source server or DX connection.
      const int kind = GetSelectionKind();
      // Sends the same command that the constructor ties to EditSourceServer and EditDxConnection.
      // The double click still goes to the base class afterwards.
      if (m_mode == kConfigurationMode && (kind == kNodeSourceServer || kind == kNodeConnection))
        SendMessage(WM_COMMAND, kCmdEditRecord, 0);
      return CTreeView::OnChildNotify(message, wParam, lParam, result);
    }
    case TVN_SELCHANGEDW: {
      const auto& change = *reinterpret_cast<NMTREEVIEWW*>(header);
      OnSelectionChanged(change.itemOld.hItem, change.itemNew.hItem);
      return TRUE;
    }
    default:
      return CTreeView::OnChildNotify(message, wParam, lParam, result);
  }
}

}  // namespace nx::dxclient
