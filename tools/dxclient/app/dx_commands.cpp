// The DX server pane's configuration commands: source servers and DX connections added,
// changed and deleted through the server's configuration interface, and the tree kept up
// to date with what the server accepted.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/opc/opc_errors.h"
#include "platform/ui/message_box.h"
#include "platform/ui/wait_cursor.h"
#include "tools/dxclient/app/browse_view.h"
#include "tools/dxclient/app/client_app.h"
#include "tools/dxclient/app/client_ids.h"
#include "tools/dxclient/app/dx_connection_dialog.h"
#include "tools/dxclient/app/dx_server_view.h"
#include "tools/dxclient/app/small_dialogs.h"
#include "tools/dxclient/app/source_server_dialog.h"

namespace nx::dxclient {
namespace {

constexpr UINT kTextDeleteChangedSource = 10004;
constexpr UINT kTextModifyChangedSource = 10008;
constexpr UINT kTextDeleteChangedConnection = 10015;
constexpr UINT kTextModifyChangedConnection = 10016;
constexpr UINT kTextAddSourceForDrop = 10027;
constexpr UINT kTextNoSourceServer = 10028;

// Puts `first` at the head, even when the list does not hold it, and skips its double further on
// without regard to case. With first "B" and the servers A, b and C, the result is B, A, C; an
// empty `first` gives the list in its own order.
std::vector<CString> SourceServerNames(COpcServerEntry& server, const CString& first) {
  std::vector<CString> names;
  if (!first.IsEmpty()) names.push_back(first);
  CSourceServerList& list = server.SourceServers();
  for (int i = 0; i < list.GetCount(); ++i) {
    const CString name(list.GetServer(i)->GetName());
    if (name.CompareNoCase(first) != 0) names.push_back(name);
  }
  return names;
}

// The browse path of a connection node from its item identifier ("<path>/<name>").
CString PathOfItemId(const CString& itemId) {
  const std::u16string_view id(static_cast<const WCHAR*>(itemId));
  const std::size_t slash = id.rfind(u'/');
  // "/Area/Pump" has its last slash at 5 and gives "/Area". "/Pump" (slash at 0) and "Pump" (no
  // slash) both give the root "/".
  if (slash == std::u16string_view::npos || slash == 0) return CString(u"/");
  return CString(std::u16string(id.substr(0, slash)).c_str());
}

}  // namespace

// Builds the path that the children of the item carry: its own path, a slash and its name. The
// commands need it when a server node is selected; the folders below a server already hold this
// path as their own.
CString CDxServerView::FullPath(HTREEITEM item) const {
  CTreeNodeData* node = NodeOf(GetTreeCtrl(), item);
  if (node == nullptr) return CString();
  CString path;
  path.Format(u"%s/%s", static_cast<const WCHAR*>(node->GetPath()), static_cast<const WCHAR*>(node->GetDisplayName()));
  return path;
}

// Shows the error and tells the caller whether to give up. E_NOINTERFACE is taken as the loss of
// the server: it is disconnected, the panes are told, and true is returned. With false the server
// is still usable, so the add loops open their dialog again.
bool CDxServerView::ReportFailure(HRESULT result, const CString& error, COpcServerEntry& server) {
  AfxMessageBox(error, MB_OK);
  if (result != E_NOINTERFACE) return false;
  server.Disconnect(true);
  m_app.NotifyViews(kNotifyRecordsChanged, 0);
  return true;
}

int CDxServerView::Ask(UINT textId, bool noByDefault) const {
  // MB_DEFBUTTON2 makes No the default button, so a hasty Enter does not force a change over
  // someone else's.
  return AfxMessageBox(m_app.LoadText(textId), MB_YESNO | MB_ICONQUESTION | (noByDefault ? MB_DEFBUTTON2 : 0));
}

// Runs `call` without force and, on a version mismatch, once more with force if the user agrees.
// An empty result means that the matter is closed, either declined or failed and reported, and the
// caller just returns. A value is the first call's own result, which may be another failure, or
// the success of the forced call. `error` has to be the very string that `call` writes, since it
// is read here after the second attempt.
std::optional<HRESULT> CDxServerView::ForceOnMismatch(UINT question, const CString& error,
                                                      const std::function<HRESULT(bool force)>& call) {
  const HRESULT first = call(false);
  if (first != OPCDX_E_VERSION_MISMATCH) return first;
  if (Ask(question, true) != IDYES) {
    RefreshSelected();
    return std::nullopt;
  }
  const HRESULT forced = call(true);
  if (FAILED(forced)) {
    AfxMessageBox(error, MB_OK);
    return std::nullopt;
  }
  return forced;
}

// The common entry of the menu commands. The command runs only if the selected node holds a server
// entry and its kind is in `kinds`; an empty list admits every kind. Commands may therefore use
// NodeOf(item) without a null test as they begin. An exception from the command ends here.
void CDxServerView::OnSelected(std::initializer_list<int> kinds,
                               const std::function<void(HTREEITEM, COpcServerEntry&)>& command) {
  try {
    HTREEITEM item = GetTreeCtrl().GetSelectedItem();
    CTreeNodeData* node = NodeOf(GetTreeCtrl(), item);
    if (node == nullptr) return;
    auto* server = dynamic_cast<COpcServerEntry*>(node->GetObject());
    if (server == nullptr) return;
    bool wanted = kinds.size() == 0;
    for (const int kind : kinds) wanted = wanted || node->GetKind() == kind;
    if (wanted) command(item, *server);
  } catch (...) {
    // the command ends without a message
  }
}

// Asks, tries and asks again until the server accepts, the user cancels or the server is lost.
// `values` is a copy that takes over each entry, so a rejected attempt reopens the dialog with
// what was typed. The record returned belongs to the server's list, not to the caller; null means
// that there is none to go on with.
CSourceServer* CDxServerView::AddSourceServerLoop(COpcServerEntry& server, SourceServerAttributes values,
                                                  const CString& serverPath) {
  for (;;) {
    CSourceServerDialog dialog(m_app, this);
    dialog.m_values = values;
    if (dialog.DoModal() != IDOK) return nullptr;
    values = dialog.m_values;
    CString error;
    HRESULT result;
    {
      // The inner block ends the wait cursor before ReportFailure can open a message box.
      CWaitCursor wait;
      result = server.AddSourceServer(values, error);
    }
    if (SUCCEEDED(result)) {
      auto* record = static_cast<CSourceServer*>(server.SourceServers().Find(values.name));
      HTREEITEM folder = FindSourceServersFolder(serverPath);
      // Without a folder in the tree no node is inserted, but the record is still returned,
      // because the server has accepted it.
      if (folder != nullptr && record != nullptr) {
        InsertNode(folder, CString(record->GetName()), CString(), kNodeSourceServer, &server, false);
        GetTreeCtrl().SortChildren(folder);
      }
      return record;
    }
    if (ReportFailure(result, error, server)) return nullptr;
  }
}

void CDxServerView::AddDxConnectionLoop(COpcServerEntry& server, const DxConnectionAttributes& values,
                                        const CString& preferredSource, const CString& serverPath) {
  DxConnectionAttributes entered = values;
  bool first = true;
  for (;;) {
    CDxConnectionDialog dialog(m_app, SourceServerNames(server, preferredSource), server.BrowsePaths(), false, this);
    // The first dialog is filled only when an item name came along, as it does from a drop; the
    // menu command passes none and gets the dialog's own defaults. Later rounds bring back what
    // the user entered.
    if (!first)
      dialog.Fill(entered);
    else if (!values.sourceItemName.IsEmpty() || !values.targetItemName.IsEmpty())
      dialog.Fill(values);
    first = false;
    if (dialog.DoModal() != IDOK) return;
    entered = dialog.GetAttributes();
    CString error;
    HRESULT result;
    {
      CWaitCursor wait;
      result = server.AddDXConnection(entered, error);
    }
    if (SUCCEEDED(result)) {
      HTREEITEM folder = FindDxConnectionsFolder(serverPath);
      auto* record = static_cast<CDxConnection*>(server.DxConnections().Find(entered.name));
      if (folder != nullptr && record != nullptr) {
        // A connection has one node for each of its browse paths, so a single new record can add
        // several nodes.
        InsertConnectionNodes(folder, CString(record->GetName()), entered.browsePaths, &server);
        SortConnections(folder);
        m_app.NotifyViews(kNotifySelected, reinterpret_cast<LPARAM>(record));
      }
      return;
    }
    if (ReportFailure(result, error, server)) return;
  }
}

void CDxServerView::OnAddSourceServer() {
  OnSelected({kNodeOpcServer, kNodeSourceServersFolder}, [this](HTREEITEM item, COpcServerEntry& server) {
    CTreeNodeData* node = NodeOf(GetTreeCtrl(), item);
    // A server node's own path ends above it and has to be extended by its name; the folder's path
    // already includes the server.
    const CString path = node->GetKind() == kNodeOpcServer ? FullPath(item) : node->GetPath();
    AddSourceServerLoop(server, SourceServerAttributes{}, path);
  });
}

void CDxServerView::OnAddDxConnection() {
  OnSelected({kNodeOpcServer, kNodeConnectionsFolder}, [this](HTREEITEM item, COpcServerEntry& server) {
    if (CConfirmDialog(m_app, 12002, 12003, this).DoModal() != IDYES) return;
    CTreeNodeData* node = NodeOf(GetTreeCtrl(), item);
    const CString path = node->GetKind() == kNodeOpcServer ? FullPath(item) : node->GetPath();
    // A connection needs a source server. The list is queried again after the dialog, because the
    // user may have cancelled it or the server refused.
    if (server.QuerySourceServers() == nullptr) {
      if (Ask(kTextNoSourceServer, false) != IDYES) return;
      AddSourceServerLoop(server, SourceServerAttributes{}, path);
      if (server.QuerySourceServers() == nullptr) return;
    }
    AddDxConnectionLoop(server, DxConnectionAttributes{}, CString(), path);
  });
}

// Turns a drop into a connection on the target's server. If that server does not know the source's
// server yet, the user is asked to add it first; refusing or cancelling ends the drop. Then the
// connection dialog opens with both item identifiers filled in.
void CDxServerView::OnDropPair(const DropPair& pair) {
  try {
    if (pair.dragged == nullptr || pair.target == nullptr) return;
    auto* source = dynamic_cast<COpcServerEntry*>(pair.dragged->GetObject());
    auto* target = dynamic_cast<COpcServerEntry*>(pair.target->GetObject());
    if (source == nullptr || target == nullptr) return;
    // The target leaf's path begins with its server's path: that finds the server's folders.
    const CString serverPath = pair.target->GetPath();
    // Looked up by URL, because the target may list the same server under a different name from
    // the one in the source tree.
    CSourceServer* sourceServer = target->FindSourceServerByUrl(source->GetItemUrl());
    if (sourceServer == nullptr) {
      if (Ask(kTextAddSourceForDrop, false) != IDYES) return;
      SourceServerAttributes values;
      values.serverUrl = source->GetItemUrl();
      sourceServer = AddSourceServerLoop(*target, values, serverPath);
      if (sourceServer == nullptr) return;
    }
    DxConnectionAttributes values;
    values.sourceServerName = sourceServer->GetName();
    values.sourceItemName = pair.dragged->GetItemId();
    values.targetItemName = pair.target->GetItemId();
    AddDxConnectionLoop(*target, values, CString(sourceServer->GetName()), serverPath);
  } catch (...) {
    // the drop ends without a message
  }
}

void CDxServerView::EditSourceServer() {
  OnSelected({kNodeSourceServer}, [this](HTREEITEM item, COpcServerEntry& server) {
    // Kept as a copy: the server is asked for the change under the old name, and the node that
    // shows it may be deleted below.
    const CString oldName = NodeOf(GetTreeCtrl(), item)->GetDisplayName();
    auto* record = static_cast<CSourceServer*>(server.SourceServers().Find(oldName));
    if (record == nullptr) return;
    CSourceServerDialog dialog(m_app, this);
    dialog.m_values = {oldName, record->GetServerType(), record->GetServerUrl(), record->IsDefaultConnected()};
    if (dialog.DoModal() != IDOK) return;
    CString error;
    const SourceServerAttributes values = dialog.m_values;
    const std::optional<HRESULT> settled =
        ForceOnMismatch(kTextModifyChangedSource, error, [&server, &oldName, &values, &error](bool force) {
          CWaitCursor wait;
          return server.ModifySourceServer(oldName, values, error, force);
        });
    if (!settled) return;
    const HRESULT result = *settled;
    if (FAILED(result)) {
      if (ReportFailure(result, error, server)) return;
      // The server no longer knows the name, so its node goes as well.
      if (result == OPCDX_E_UNKNOWN_ITEM_NAME) GetTreeCtrl().DeleteItem(item);
      return;
    }
    CTableObj* changed = server.SourceServers().Find(dialog.m_values.name);
    // The node shows nothing but the name, so a new type or URL leaves the tree as it is. On a
    // rename the parent is fetched before the delete, after which `item` is no longer valid.
    if (dialog.m_values.name.CompareNoCase(oldName) != 0) {
      HTREEITEM parent = GetTreeCtrl().GetParentItem(item);
      GetTreeCtrl().DeleteItem(item);
      HTREEITEM renamed = InsertNode(parent, dialog.m_values.name, CString(), kNodeSourceServer, &server, false);
      GetTreeCtrl().SortChildren(parent);
      GetTreeCtrl().SelectItem(renamed);
    }
    // Sent after every accepted change, renamed or not, so that the other panes can show the new
    // values.
    m_app.NotifyViews(kNotifySelected, reinterpret_cast<LPARAM>(changed));
  });
}

void CDxServerView::EditDxConnection() {
  OnSelected({kNodeConnection}, [this](HTREEITEM item, COpcServerEntry& server) {
    const CString oldName = NodeOf(GetTreeCtrl(), item)->GetDisplayName();
    auto* record = static_cast<CDxConnection*>(server.DxConnections().Find(oldName));
    if (record == nullptr) return;
    // Copied before the change, because the record may hold the new paths afterwards, and the old
    // nodes can be found only by the old ones.
    const std::vector<CString> oldPaths = record->GetBrowsePaths();
    CDxConnectionDialog dialog(m_app, SourceServerNames(server, CString()), server.BrowsePaths(), true, this);
    dialog.Fill(record->GetAttributes());
    if (dialog.DoModal() != IDOK) return;
    const DxConnectionAttributes values = dialog.GetAttributes();
    CString error;
    const std::optional<HRESULT> settled =
        ForceOnMismatch(kTextModifyChangedConnection, error, [&server, &oldName, &values, &error](bool force) {
          CWaitCursor wait;
          return server.ModifyDXConnection(oldName, values, error, force);
        });
    if (!settled) return;
    const HRESULT result = *settled;
    HTREEITEM folder = ConnectionsFolderAbove(item);
    if (FAILED(result)) {
      if (ReportFailure(result, error, server)) return;
      if (result == OPCDX_E_UNKNOWN_ITEM_NAME && folder != nullptr) {
        m_app.NotifyViews(kNotifySelected, 0);
        RemoveConnectionNodes(folder, oldName, oldPaths);
      }
      return;
    }
    auto* changed = static_cast<CDxConnection*>(server.DxConnections().Find(values.name));
    // Nodes depend on the name and the browse paths alone. If either changed, all old nodes are
    // removed and new ones inserted, since the number of paths may differ too: going from "/A" to
    // "/A" and "/B" turns one node into two.
    if ((dialog.IsNameChanged() || dialog.IsBrowsePathChanged()) && folder != nullptr && changed != nullptr) {
      RemoveConnectionNodes(folder, oldName, oldPaths);
      InsertConnectionNodes(folder, CString(changed->GetName()), changed->GetBrowsePaths(), &server);
      SortConnections(folder);
    }
    m_app.NotifyViews(kNotifySelected, reinterpret_cast<LPARAM>(changed));
  });
}

void CDxServerView::DeleteSourceServer() {
  OnSelected({kNodeSourceServer}, [this](HTREEITEM item, COpcServerEntry& server) {
    CWaitCursor wait;
    const CString name = NodeOf(GetTreeCtrl(), item)->GetDisplayName();
    CString error;
    const std::optional<HRESULT> settled =
        ForceOnMismatch(kTextDeleteChangedSource, error,
                        [&server, &name, &error](bool force) { return server.DeleteSourceServer(name, error, force); });
    if (!settled) return;
    const HRESULT result = *settled;
    // An unknown name counts as done: the entry is gone from the server, which is what the user
    // wanted.
    if (SUCCEEDED(result) || result == OPCDX_E_UNKNOWN_ITEM_NAME) {
      GetTreeCtrl().DeleteItem(item);
      m_app.NotifyViews(kNotifySelected, 0);
      return;
    }
    ReportFailure(result, error, server);
  });
}

void CDxServerView::DeleteDxConnection() {
  OnSelected({kNodeConnection}, [this](HTREEITEM item, COpcServerEntry& server) {
    CWaitCursor wait;
    const CString name = NodeOf(GetTreeCtrl(), item)->GetDisplayName();
    auto* record = static_cast<CDxConnection*>(server.DxConnections().Find(name));
    // Taken before the delete, which may destroy the record. Without a record the list is empty,
    // and the path of the selected node has to do.
    const std::vector<CString> paths = record != nullptr ? record->GetBrowsePaths() : std::vector<CString>{};
    HTREEITEM folder = ConnectionsFolderAbove(item);
    CString error;
    const std::optional<HRESULT> settled =
        ForceOnMismatch(kTextDeleteChangedConnection, error,
                        [&server, &name, &error](bool force) { return server.DeleteDXConnection(name, error, force); });
    if (!settled) return;
    const HRESULT result = *settled;
    if (SUCCEEDED(result) || result == OPCDX_E_UNKNOWN_ITEM_NAME) {
      // Read while the node still exists, since removing the connection's nodes also removes
      // `item`. For the identifier "/Area/Pump" this is "/Area".
      const CString selectedPath = PathOfItemId(NodeOf(GetTreeCtrl(), item)->GetItemId());
      // The panes are told that no record is selected before its nodes and its table entry are
      // removed.
      m_app.NotifyViews(kNotifySelected, 0);
      if (folder != nullptr) {
        RemoveConnectionNodes(folder, name, paths);
        // The selected node goes too, whatever paths the table knew of.
        RemoveConnectionNodes(folder, name, {selectedPath});
      }
      // Gone from the server: the table lets go of it as well.
      if (result == OPCDX_E_UNKNOWN_ITEM_NAME && server.DxConnections().Find(name) != nullptr)
        server.DxConnections().Delete(server.DxConnections().Find(name));
      return;
    }
    ReportFailure(result, error, server);
  });
}

void CDxServerView::OnResetConfiguration() {
  // The empty list of kinds lets the command start from any node that holds a server.
  OnSelected({}, [this](HTREEITEM item, COpcServerEntry& server) {
    if (CConfirmDialog(m_app, 12000, 12001, this).DoModal() != IDYES) return;
    CString error;
    const HRESULT result = server.ResetConfiguration(error);
    // A failure leaves the tree and the connection as they are; only an accepted reset goes on to
    // ResetNode.
    if (FAILED(result)) {
      AfxMessageBox(error, MB_OK);
      return;
    }
    ResetNode(item);
  });
}

}  // namespace nx::dxclient
