/*
 * Fills a tree of computers, servers and network nodes step by step. InsertRoots puts in the top
 * items, Populate fills a node according to its kind and marks it filled, and ResetNode takes it
 * back to unfilled so that it can be filled anew. Before each painting the server items are
 * matched to the connection state of their servers, which also empties nodes whose server has gone
 * offline. Commands from the context menu and the Tab key go to the main window, while list
 * changes and connections are passed between the panes as notifications.
 */
#include "tools/dxclient/app/node_tree_view.h"

#include <vector>

#include "platform/ui/menu.h"
#include "platform/ui/tree_view_messages.h"
#include "platform/ui/wait_cursor.h"
#include "tools/dxclient/app/client_app.h"
#include "tools/dxclient/app/client_ids.h"
#include "tools/dxclient/app/main_wnd.h"
#include "tools/dxclient/core/machine.h"
#include "tools/dxclient/core/server_entry.h"

namespace nx::dxclient {
namespace {

constexpr DWORD kTreeStyles = TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | WS_CAPTION;
constexpr UINT kTextUnnamedProvider = 5004;
constexpr UINT kTextNetwork = 5006;
constexpr UINT kTextCustomMachines = 5039;

// The image an item shows, -1 when it shows two of its own (not selected and selected).
int ShownImage(const CTreeCtrl& tree, HTREEITEM item) {
  // A failed query also gives -1, which differs from any real image index, so the caller then sets
  // the image.
  TVITEMW request{};
  request.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  request.hItem = item;
  if (!tree.GetItem(&request)) return -1;
  return request.iImage == request.iSelectedImage ? request.iImage : -1;
}

// Both images are set alike, so selecting the item does not change its look and ShownImage can
// report one index.
void ShowImage(CTreeCtrl& tree, HTREEITEM item, int image) {
  TVITEMW change{};
  change.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  change.hItem = item;
  change.iImage = image;
  change.iSelectedImage = image;
  tree.SetItem(&change);
}

}  // namespace

BOOL CNodeTreeView::Create(LPCWSTR className, LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  // The tree styles are added to the caller's; the images follow because they need the tree
  // control to exist.
  if (!CTreeView::Create(className, text, style | WS_BORDER | kTreeStyles, rect, parent, id)) return FALSE;
  SetNodeImages(GetTreeCtrl(), m_images, m_app.GetTextModule(), m_imagesId);
  return TRUE;
}

LRESULT CNodeTreeView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // Runs before the base class paints, so this painting already shows the current states.
    // Setting images on every pass would invalidate the tree from within its own painting and keep
    // it repainting.
    case WM_PAINT:
      UpdateServerImages();
      break;
    case WM_CONTEXTMENU:
      // The macros keep the sign: a screen left of or above the primary one has negative
      // coordinates, and a menu asked for by keyboard arrives as -1, -1.
      ShowContextMenu(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
      return 0;
    case WM_CHAR:
      if (wParam == VK_TAB) {
        // Posted, so the focus moves only after this key is dealt with. The pointer is cast to
        // CWnd first because this class has two bases and the message carries a bare address.
        // Returning 0 keeps the Tab from the tree control.
        if (CMainWnd* frame = m_app.GetMainWnd())
          frame->PostMessage(kActivateNextPaneMessage, 0, reinterpret_cast<LPARAM>(static_cast<CWnd*>(this)));
        return 0;
      }
      if (wParam == VK_SPACE) ShowContextMenu(CPoint(-1, -1));
      break;
    default:
      break;
  }
  return CTreeView::WindowProc(message, wParam, lParam);
}

void CNodeTreeView::UpdateServerImages() {
  CTreeCtrl& tree = GetTreeCtrl();
  // A work list instead of recursion. The order of visits does not matter, since each item is
  // judged by itself.
  std::vector<HTREEITEM> pending;
  for (HTREEITEM root = tree.GetRootItem(); root != nullptr; root = tree.GetNextSiblingItem(root))
    pending.push_back(root);
  while (!pending.empty()) {
    HTREEITEM item = pending.back();
    pending.pop_back();
    CTreeNodeData* node = NodeOf(tree, item);
    if (node == nullptr) continue;
    if (node->GetKind() != kNodeOpcServer) {
      for (HTREEITEM child = tree.GetChildItem(item); child != nullptr; child = tree.GetNextSiblingItem(child))
        pending.push_back(child);
      continue;
    }
    // Servers sit below computers only: what is below a server is its own address space.
    auto* server = static_cast<COpcServerEntry*>(node->GetObject());
    // A server node without an entry counts as not connected: it gets the offline image, but is
    // not emptied below.
    const bool connected = server != nullptr && server->IsConnected();
    const int image = connected ? kNodeOpcServer : m_offlineServerImage;
    // Only a change is set: setting an item repaints the tree.
    if (ShownImage(tree, item) != image) ShowImage(tree, item, image);
    // ResetNode clears the filled flag, so the next painting does not empty the node again. It
    // deletes only items below this server, which were never put in the work list, so the handles
    // still waiting there stay valid.
    if (!connected && server != nullptr && node->IsFilled()) ResetNode(item);
  }
}

void CNodeTreeView::ShowContextMenu(CPoint screenPoint) {
  CTreeCtrl& tree = GetTreeCtrl();
  HTREEITEM item = nullptr;
  CPoint point = screenPoint;
  if (point.x == -1 && point.y == -1) {
    // From the keyboard: at the middle of the selected item.
    item = tree.GetSelectedItem();
    CRect rect;
    // The rectangle cannot be had while the item is hidden under a collapsed parent; no menu opens
    // then.
    if (item == nullptr || !tree.GetItemRect(item, &rect, TRUE)) return;
    point = rect.CenterPoint();
    ClientToScreen(&point);
  } else {
    // The hit test needs client coordinates, while `point` stays in screen coordinates for the
    // menu.
    CPoint client = point;
    ScreenToClient(&client);
    UINT where = 0;
    item = tree.HitTest(client, &where);
    // The hit test can also name an item for a point on its indent or to the right of its text;
    // only its image and label count here.
    if ((where & TVHT_ONITEM) == 0) item = nullptr;
  }
  CTreeNodeData* node = NodeOf(tree, item);
  if (node == nullptr) {
    tree.SelectItem(nullptr);
    return;
  }
  // Selected before the menu opens, because the commands act on the selected item. The selection
  // stays even when no menu follows.
  tree.SelectItem(item);
  std::vector<UINT> commands = ContextCommands(*node);
  if (CanRefresh(node->GetKind())) {
    // The separator goes in only when something precedes it: 40006 alone becomes 40006, 0, 40004,
    // but an empty list becomes just 40004.
    if (!commands.empty()) commands.push_back(0);
    commands.push_back(kCmdRefresh);
  }
  CMainWnd* frame = m_app.GetMainWnd();
  if (commands.empty() || frame == nullptr) return;
  CMenu* bar = CMenu::FromHandle(::GetMenu(frame->m_hWnd));
  CMenu menu;
  menu.CreatePopupMenu();
  for (const UINT command : commands) {
    if (command == 0) {
      menu.AppendMenu(MF_SEPARATOR);
      continue;
    }
    CString text;
    // The lookup by command also searches the submenus. Without a main menu the entry is added
    // with an empty text.
    if (bar != nullptr) bar->GetMenuString(command, text, MF_BYCOMMAND);
    menu.AppendMenu(MF_STRING, command, text);
  }
  menu.TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, frame);
}

void CNodeTreeView::InsertRoots() {
  GetTreeCtrl().DeleteAllItems();
  const CString local = GetLocalMachineLabel();
  // The local computer gets a root only if the machine table can supply an entry for it.
  if (m_app.FindOrCreateMachine(local) != nullptr)
    InsertNode(nullptr, local, CString(), kNodeLocalComputer, nullptr, true);
  // Only the lowest bit tells whether a network is present, so the others are masked off.
  if ((GetSystemMetrics(SM_NETWORK) & 1) != 0) {
    InsertNode(nullptr, m_app.LoadText(kTextNetwork), CString(), kNodeWholeNetwork, nullptr, true);
    InsertNode(nullptr, m_app.LoadText(kTextCustomMachines), CString(), m_customRootKind, nullptr, true);
  }
}

HTREEITEM CNodeTreeView::InsertNode(HTREEITEM parent, const CString& name, const CString& itemId, int kind,
                                    CTableObj* object, bool hasChildren, const NETRESOURCEW* resource) {
  // The node found keeps its own kind, object and path; the other arguments are ignored.
  if (m_mergeSameNames) {
    if (HTREEITEM existing = FindChild(parent, name)) return existing;
  }
  CTreeCtrl& tree = GetTreeCtrl();
  // The qualified name picks the free function; a plain InsertNode would find this member.
  HTREEITEM item = nx::dxclient::InsertNode(tree, m_nodes, parent, name, itemId, kind, hasChildren, resource);
  if (item == nullptr) return nullptr;
  CTreeNodeData* node = NodeOf(tree, item);
  node->SetObject(object);
  if (kind == kNodeOpcServer) {
    auto* server = static_cast<COpcServerEntry*>(object);
    if (server == nullptr || !server->IsConnected()) ShowImage(tree, item, m_offlineServerImage);
  }
  // The path names the ancestors, not the node itself. Below a root "A" with an empty path the
  // children get "/A", and below its child "B" they get "/A/B".
  if (CTreeNodeData* above = NodeOf(tree, parent)) {
    CString path;
    path.Format(u"%s/%s", static_cast<const WCHAR*>(above->GetPath()),
                static_cast<const WCHAR*>(above->GetDisplayName()));
    node->SetPath(path);
  }
  return item;
}

HTREEITEM CNodeTreeView::FindChild(HTREEITEM parent, const CString& name) const {
  CTreeCtrl& tree = GetTreeCtrl();
  for (HTREEITEM child = parent == nullptr ? tree.GetRootItem() : tree.GetChildItem(parent); child != nullptr;
       child = tree.GetNextSiblingItem(child)) {
    // Items without node data are skipped, so a blank placeholder is not found even for an empty
    // name.
    if (NodeOf(tree, child) != nullptr && tree.GetItemText(child).CompareNoCase(name) == 0) return child;
  }
  return nullptr;
}

HTREEITEM CNodeTreeView::FindRoot(int kind) const {
  CTreeCtrl& tree = GetTreeCtrl();
  for (HTREEITEM item = tree.GetRootItem(); item != nullptr; item = tree.GetNextSiblingItem(item)) {
    CTreeNodeData* node = NodeOf(tree, item);
    if (node != nullptr && node->GetKind() == kind) return item;
  }
  return nullptr;
}

void CNodeTreeView::ResetNode(HTREEITEM item) {
  CTreeCtrl& tree = GetTreeCtrl();
  if (item == nullptr) item = tree.GetSelectedItem();
  CTreeNodeData* node = NodeOf(tree, item);
  // An unfilled node already has its starting state, so it is left alone.
  if (node == nullptr || !node->IsFilled()) return;
  node->SetFilled(false);
  // The reset also clears the control's expanded-once state, so that the next expansion is
  // announced again and can refill the node.
  tree.Expand(item, TVE_COLLAPSE | TVE_COLLAPSERESET);
  DeleteChildren(tree, item);
  // The blank child gives the item its expand button back; without a child there would be nothing
  // to open.
  tree.InsertItem(u"", item);
  tree.Expand(item, TVE_COLLAPSE);
  Invalidate();
}

void CNodeTreeView::Populate(HTREEITEM item) {
  CTreeNodeData* node = NodeOf(GetTreeCtrl(), item);
  // Repeated expansions cost nothing: a filled node is left as it is until ResetNode clears the
  // flag.
  if (node == nullptr || node->IsFilled()) return;
  CWaitCursor wait;
  try {
    const int kind = node->GetKind();
    // The two custom kinds differ from pane to pane and are members, so they cannot be switch
    // labels.
    if (kind == kNodeLocalComputer || kind == kNodeNetworkComputer || kind == m_customMachineKind) {
      AddServerNodes(item, *node);
    } else if (kind == kNodeWholeNetwork || kind == kNodeNetworkProvider || kind == kNodeDomain) {
      AddNetworkNodes(item, *node);
    } else if (kind == m_customRootKind) {
      AddCustomMachineNodes(item);
    } else {
      FillOwnNode(item, *node);
    }
  } catch (...) {
    // the step ends quietly
  }
  // Set even after an exception or a cancelled discovery, so the node is not tried again until
  // ResetNode has run.
  node->SetFilled(true);
}

// The server is looked up when the command arrives, not when the handler is registered. With no
// server selected nothing happens and no pane is told.
void CNodeTreeView::HandleConnectionCommands() {
  HandleCommand(40006, [this] {
    if (COpcServerEntry* server = GetSelectedServer()) {
      server->Connect(false, true);
      m_app.NotifyViews(kNotifyRecordsChanged, 0);
    }
  });
  HandleCommand(40005, [this] {
    if (COpcServerEntry* server = GetSelectedServer()) {
      server->Disconnect(true);
      m_app.NotifyViews(kNotifyRecordsChanged, 0);
    }
  });
}

// Nothing is returned, so a caller that needs the connection has to ask the server afterwards. A
// server already connected causes no notification, which would make the property pane drop its
// record.
void CNodeTreeView::ConnectForNode(COpcServerEntry* server) {
  if (server == nullptr || server->IsConnected()) return;
  server->Connect(false, true);
  m_app.NotifyViews(kNotifyRecordsChanged, 0);
}

void CNodeTreeView::AddNetworkNodes(HTREEITEM item, CTreeNodeData& node) {
  DeleteChildren(GetTreeCtrl(), item);
  // A null resource starts the enumeration at the top of the network; providers and domains start
  // from the resource stored in their node.
  const NETRESOURCEW* below = node.GetKind() == kNodeWholeNetwork ? nullptr : node.GetNetworkResource();
  EnumerateNetworkNodes(below, m_app.LoadText(kTextUnnamedProvider), [this, item](const NetworkNode& found) {
    // Providers and domains keep their resource because their own filling needs it. A computer is
    // filled by name through the machine table, so one without an entry there is left out.
    if (found.kind != kNodeNetworkComputer) {
      InsertNode(item, found.name, CString(), found.kind, nullptr, true, found.resource);
    } else if (m_app.FindOrCreateMachine(found.name) != nullptr) {
      InsertNode(item, found.name, CString(), kNodeNetworkComputer, nullptr, true);
    }
  });
}

void CNodeTreeView::AddServerNodes(HTREEITEM item, CTreeNodeData& node) {
  const bool dxOnly = ListsOnlyDxServers();
  CMachine* machine = m_app.FindOrCreateMachine(node.GetDisplayName());
  if (machine == nullptr) return;
  machine->EnumerateServers(false);
  DeleteChildren(GetTreeCtrl(), item);
  // The old children are gone by now, so a cancelled discovery leaves the node empty.
  if (machine->IsDiscoveryCancelled()) return;
  COpcServerList& servers = machine->Servers();
  for (int i = 0; i < servers.GetCount(); ++i) {
    COpcServerEntry* server = servers.GetServer(i);
    if (dxOnly && !server->IsDxServer()) continue;
    const CString name(server->GetName());
    // The name is checked here because InsertNode does so only in panes that merge names. Of
    // "Srv.A" and "SRV.A" only the first is listed. The node refers to the server entry, which is
    // read at every painting and so must outlive the node.
    if (FindChild(item, name) == nullptr) InsertNode(item, name, CString(), kNodeOpcServer, server, true);
  }
  Invalidate();
}

void CNodeTreeView::AddCustomMachineNodes(HTREEITEM item) {
  DeleteChildren(GetTreeCtrl(), item);
  std::vector<CString> names;
  m_app.GetCustomMachines(names);
  for (const CString& name : names) InsertNode(item, name, CString(), m_customMachineKind, nullptr, true);
  GetTreeCtrl().SortChildren(item);
}

void CNodeTreeView::OnPaneNotify(WPARAM code, LPARAM name) {
  if (code != kNotifyMachineAdded && code != kNotifyMachineRemoved) {
    CClientPane::OnPaneNotify(code, name);
    return;
  }
  // A custom machine added to or removed from the list, while its root is filled.
  CTreeCtrl& tree = GetTreeCtrl();
  HTREEITEM root = FindRoot(m_customRootKind);
  CTreeNodeData* node = NodeOf(tree, root);
  // An unfilled root needs no update, as filling it reads the whole list afresh.
  if (node == nullptr || !node->IsFilled() || name == 0) return;
  // The argument is the address of a string, so the sender must keep that string alive during the
  // call.
  const CString& machine = *reinterpret_cast<const CString*>(name);
  if (code == kNotifyMachineAdded) {
    InsertNode(root, machine, CString(), m_customMachineKind, nullptr, true);
  } else if (HTREEITEM child = FindChild(root, machine)) {
    tree.DeleteItem(child);
  }
  tree.SortChildren(root);
}

int CNodeTreeView::GetSelectionKind() {
  CTreeNodeData* node = NodeOf(GetTreeCtrl(), GetTreeCtrl().GetSelectedItem());
  return node != nullptr ? node->GetKind() : -1;
}

CString CNodeTreeView::GetSelectedCustomMachine() {
  CTreeNodeData* node = NodeOf(GetTreeCtrl(), GetTreeCtrl().GetSelectedItem());
  return node != nullptr && node->GetKind() == m_customMachineKind ? node->GetDisplayName() : CString();
}

COpcServerEntry* CNodeTreeView::GetSelectedServer() {
  CTreeNodeData* node = NodeOf(GetTreeCtrl(), GetTreeCtrl().GetSelectedItem());
  // The kind is checked before the cast because nodes of other kinds may hold other objects or
  // none.
  return node != nullptr && node->GetKind() == kNodeOpcServer ? static_cast<COpcServerEntry*>(node->GetObject())
                                                              : nullptr;
}

}  // namespace nx::dxclient
