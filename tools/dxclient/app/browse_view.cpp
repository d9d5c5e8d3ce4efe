#include "tools/dxclient/app/browse_view.h"

#include <vector>

#include "platform/ui/clipboard_formats.h"
#include "platform/ui/list_view_messages.h"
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

// The data source of a drag: the handles of the dragged nodes, rendered on request.
class NodeDataSource final : public COleDataSource {
 public:
  explicit NodeDataSource(CTreeNodeData* node) : m_handle(DraggedBrowseNodes().Register(node)) {}
  ~NodeDataSource() override { DraggedBrowseNodes().Withdraw(m_handle); }

 protected:
  BOOL OnRenderData(LPFORMATETC request, LPSTGMEDIUM medium) override {
    if (request == nullptr || medium == nullptr || request->cfFormat != BrowseNodeFormat() ||
        (request->tymed & TYMED_HGLOBAL) == 0) {
      return FALSE;
    }
    return nx::ui::RenderLocalData(std::span(&m_handle, 1), *medium) ? TRUE : FALSE;
  }

 private:
  nx::ui::DragHandle m_handle;
};

}  // namespace

nx::ui::DragObjectTable<CTreeNodeData>& DraggedBrowseNodes() {
  static auto* table = new nx::ui::DragObjectTable<CTreeNodeData>();
  return *table;
}

CLIPFORMAT BrowseNodeFormat() {
  static const auto format = static_cast<CLIPFORMAT>(RegisterClipboardFormat(u"dxclientLocalData"));
  return format;
}

// Pane 1's drop target: a leaf dragged onto another leaf.
class CBrowseServerItemView::DropTarget final : public COleDropTarget {
 public:
  explicit DropTarget(CBrowseServerItemView& view) : m_view(view) {}

  DROPEFFECT OnDragEnter(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point) override {
    m_dragged = nullptr;
    std::vector<CTreeNodeData*> nodes;
    if (data != nullptr &&
        DraggedBrowseNodes().ReadDragged(*data, BrowseNodeFormat(), nodes) == nx::ui::LocalData::Ok) {
      m_dragged = nodes.front();
    }
    return OnDragOver(window, data, keyState, point);
  }
  DROPEFFECT OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint point) override {
    m_effect = m_view.DropEffectAt(m_dragged, point);
    return m_effect;
  }
  void OnDragLeave(CWnd*) override {
    m_view.GetTreeCtrl().SelectDropTarget(nullptr);
    m_dragged = nullptr;
  }
  BOOL OnDrop(CWnd*, COleDataObject* data, DROPEFFECT, CPoint point) override {
    // Read again: the drag's source may have withdrawn the node meanwhile.
    std::vector<CTreeNodeData*> nodes;
    m_dragged = nullptr;
    CTreeCtrl& tree = m_view.GetTreeCtrl();
    tree.SelectDropTarget(nullptr);
    if (data == nullptr ||
        DraggedBrowseNodes().ReadDragged(*data, BrowseNodeFormat(), nodes) != nx::ui::LocalData::Ok) {
      return FALSE;
    }
    if (m_view.DropEffectAt(nodes.front(), point) == DROPEFFECT_NONE) return FALSE;
    UINT where = 0;
    HTREEITEM target = tree.HitTest(point, &where);
    CWaitCursor wait;
    tree.SelectItem(target);
    DropPair pair{nodes.front(), NodeOf(tree, target)};
    if (CMainWnd* frame = m_view.m_app.GetMainWnd()) {
      frame->SendMessage(kDropPairMessage, 0, reinterpret_cast<LPARAM>(&pair));
    }
    return TRUE;
  }

 private:
  CBrowseServerItemView& m_view;
  CTreeNodeData* m_dragged = nullptr;
  DROPEFFECT m_effect = DROPEFFECT_NONE;
};

CBrowseServerItemView::CBrowseServerItemView(CClientApp& app) : m_app(app) {
  HandleCommand(40004, [this] { ResetNode(); });
  HandleCommand(40006, [this] {
    CTreeNodeData* node = NodeOf(GetTreeCtrl(), GetTreeCtrl().GetSelectedItem());
    if (node == nullptr || node->GetKind() != kNodeOpcServer) return;
    static_cast<COpcServerEntry*>(node->GetObject())->Connect(false, true);
    m_app.NotifyViews(kNotifyRecordsChanged, 0);
  });
  HandleCommand(40005, [this] {
    CTreeNodeData* node = NodeOf(GetTreeCtrl(), GetTreeCtrl().GetSelectedItem());
    if (node == nullptr || node->GetKind() != kNodeOpcServer) return;
    static_cast<COpcServerEntry*>(node->GetObject())->Disconnect(true);
    m_app.NotifyViews(kNotifyRecordsChanged, 0);
  });
}

CBrowseServerItemView::~CBrowseServerItemView() {
  if (m_dropTarget) m_dropTarget->Revoke();
}

BOOL CBrowseServerItemView::Create(LPCWSTR className, LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent,
                                   UINT id) {
  return CTreeView::Create(className, text, style | WS_BORDER | kTreeStyles, rect, parent, id);
}

void CBrowseServerItemView::SetPaneIndex(int index) {
  m_paneIndex = index;
  CTreeCtrl& tree = GetTreeCtrl();
  tree.DeleteAllItems();
  SetWindowText(m_app.LoadText(index == 0 ? kTextSourcePane : kTextTargetPane));
  const CString local = GetLocalMachineLabel();
  if (m_app.FindOrCreateMachine(local) != nullptr)
    InsertNode(nullptr, local, CString(), kNodeLocalComputer, nullptr, true);
  if ((GetSystemMetrics(SM_NETWORK) & 1) != 0) {
    InsertNode(nullptr, m_app.LoadText(5006), CString(), kNodeWholeNetwork, nullptr, true);
    InsertNode(nullptr, m_app.LoadText(kTextCustomMachines), CString(), kNodeCustomMachines, nullptr, true);
  }
  if (index == 1 && !m_dropTarget) {
    m_dropTarget = std::make_unique<DropTarget>(*this);
    m_dropTarget->Register(this);
  }
}

HTREEITEM CBrowseServerItemView::InsertNode(HTREEITEM parent, const CString& name, const CString& itemId, int kind,
                                            CTableObj* object, bool hasChildren, const NETRESOURCEW* resource) {
  CTreeCtrl& tree = GetTreeCtrl();
  HTREEITEM item = nx::dxclient::InsertNode(tree, m_nodes, parent, name, itemId, kind, hasChildren, resource);
  if (item == nullptr) return nullptr;
  CTreeNodeData* node = NodeOf(tree, item);
  node->SetObject(object);
  if (CTreeNodeData* above = NodeOf(tree, parent)) {
    CString path;
    path.Format(u"%s/%s", static_cast<const WCHAR*>(above->GetPath()),
                static_cast<const WCHAR*>(above->GetDisplayName()));
    node->SetPath(path);
  }
  return item;
}

HTREEITEM CBrowseServerItemView::FindChild(HTREEITEM parent, const CString& name) const {
  CTreeCtrl& tree = GetTreeCtrl();
  for (HTREEITEM child = parent == nullptr ? tree.GetRootItem() : tree.GetChildItem(parent); child != nullptr;
       child = tree.GetNextSiblingItem(child)) {
    if (tree.GetItemText(child).CompareNoCase(name) == 0) return child;
  }
  return nullptr;
}

HTREEITEM CBrowseServerItemView::GetCustomMachinesRoot() const {
  CTreeCtrl& tree = GetTreeCtrl();
  for (HTREEITEM item = tree.GetRootItem(); item != nullptr; item = tree.GetNextSiblingItem(item)) {
    CTreeNodeData* node = NodeOf(tree, item);
    if (node != nullptr && node->GetKind() == kNodeCustomMachines) return item;
  }
  return nullptr;
}

void CBrowseServerItemView::Populate(HTREEITEM item) {
  CTreeCtrl& tree = GetTreeCtrl();
  CTreeNodeData* node = NodeOf(tree, item);
  if (node == nullptr || node->IsFilled()) return;
  CWaitCursor wait;
  try {
    switch (node->GetKind()) {
      case kNodeLocalComputer:
      case kNodeNetworkComputer:
      case kNodeCustomMachine:
        AddServerNodes(item, *node);
        break;
      case kNodeWholeNetwork:
      case kNodeNetworkProvider:
      case kNodeDomain:
        DeleteChildren(tree, item);
        EnumerateNetwork(item, node->GetKind() == kNodeWholeNetwork ? nullptr : node->GetNetworkResource());
        break;
      case kNodeOpcServer:
      case kNodeBranch: {
        auto* server = static_cast<COpcServerEntry*>(node->GetObject());
        if (server != nullptr && !server->IsConnected()) {
          server->Connect(false, true);
          m_app.NotifyViews(kNotifyRecordsChanged, 0);
        }
        AddAddressSpaceNodes(item, *node);
        break;
      }
      case kNodeCustomMachines: {
        DeleteChildren(tree, item);
        std::vector<CString> names;
        m_app.GetCustomMachines(names);
        for (const CString& name : names) InsertNode(item, name, CString(), kNodeCustomMachine, nullptr, true);
        SortChildren(item);
        break;
      }
      default:
        break;
    }
  } catch (...) {
    // the step ends quietly
  }
  node->SetFilled(true);
}

void CBrowseServerItemView::AddServerNodes(HTREEITEM item, CTreeNodeData& node) {
  CMachine* machine = m_app.FindOrCreateMachine(node.GetDisplayName());
  if (machine == nullptr) return;
  machine->EnumerateServers(false);
  DeleteChildren(GetTreeCtrl(), item);
  if (machine->IsDiscoveryCancelled()) return;
  COpcServerList& servers = machine->Servers();
  for (int i = 0; i < servers.GetCount(); ++i) {
    COpcServerEntry* server = servers.GetServer(i);
    if (m_paneIndex == 1 && !server->IsDxServer()) continue;
    const CString name(server->GetName());
    if (FindChild(item, name) == nullptr) InsertNode(item, name, CString(), kNodeOpcServer, server, true);
  }
  Invalidate();
}

void CBrowseServerItemView::AddAddressSpaceNodes(HTREEITEM item, CTreeNodeData& node) {
  CTreeCtrl& tree = GetTreeCtrl();
  DeleteChildren(tree, item);
  auto* server = static_cast<COpcServerEntry*>(node.GetObject());
  if (server == nullptr) return;
  // The branch names from the server down to the node, each followed by BEL.
  CString position;
  for (HTREEITEM at = item; at != nullptr; at = tree.GetParentItem(at)) {
    CTreeNodeData* above = NodeOf(tree, at);
    if (above == nullptr || above->GetKind() != kNodeBranch) break;
    position = above->GetDisplayName() + u'\a' + position;
  }
  std::vector<CString> branches, leaves, itemIds;
  if (!server->BrowseAddressSpace(position, branches, leaves, itemIds)) return;
  for (const CString& branch : branches) {
    if (branch.CompareNoCase(u"DX") != 0) InsertNode(item, branch, CString(), kNodeBranch, server, true);
  }
  for (std::size_t i = 0; i < leaves.size(); ++i) {
    InsertNode(item, leaves[i], i < itemIds.size() ? itemIds[i] : CString(), kNodeLeaf, server, false);
  }
  Invalidate();
}

void CBrowseServerItemView::EnumerateNetwork(HTREEITEM item, const NETRESOURCEW* below) {
  EnumerateNetworkNodes(below, m_app.LoadText(5004), [this, item](const NetworkNode& found) {
    if (found.kind != kNodeNetworkComputer) {
      InsertNode(item, found.name, CString(), found.kind, nullptr, true, found.resource);
    } else if (m_app.FindOrCreateMachine(found.name) != nullptr) {
      InsertNode(item, found.name, CString(), kNodeNetworkComputer, nullptr, true);
    }
  });
}

void CBrowseServerItemView::SortChildren(HTREEITEM item) { GetTreeCtrl().SortChildren(item); }

void CBrowseServerItemView::ResetNode(HTREEITEM item) {
  CTreeCtrl& tree = GetTreeCtrl();
  if (item == nullptr) item = tree.GetSelectedItem();
  CTreeNodeData* node = NodeOf(tree, item);
  if (node == nullptr || !node->IsFilled()) return;
  node->SetFilled(false);
  tree.Expand(item, TVE_COLLAPSE | TVE_COLLAPSERESET);
  DeleteChildren(tree, item);
  tree.InsertItem(u"", item);
  tree.Expand(item, TVE_COLLAPSE);
  Invalidate();
}

void CBrowseServerItemView::OnPaneNotify(WPARAM code, LPARAM argument) {
  CTreeCtrl& tree = GetTreeCtrl();
  switch (code) {
    case kNotifyRepaint:
    case kNotifyRepaintToo:
    case kNotifyRecordsChanged:
      Invalidate();
      return;
    case kNotifyDisable:
      EnableWindow(FALSE);
      return;
    case kNotifyMachineAdded:
    case kNotifyMachineRemoved: {
      HTREEITEM root = GetCustomMachinesRoot();
      CTreeNodeData* node = NodeOf(tree, root);
      if (node == nullptr || !node->IsFilled() || argument == 0) return;
      const CString& name = *reinterpret_cast<const CString*>(argument);
      if (code == kNotifyMachineAdded) {
        InsertNode(root, name, CString(), kNodeCustomMachine, nullptr, true);
      } else if (HTREEITEM child = FindChild(root, name)) {
        tree.DeleteItem(child);
      }
      SortChildren(root);
      return;
    }
    default:
      return;
  }
}

int CBrowseServerItemView::GetSelectionKind() {
  CTreeNodeData* node = NodeOf(GetTreeCtrl(), GetTreeCtrl().GetSelectedItem());
  return node != nullptr ? node->GetKind() : -1;
}

CString CBrowseServerItemView::GetSelectedCustomMachine() {
  CTreeNodeData* node = NodeOf(GetTreeCtrl(), GetTreeCtrl().GetSelectedItem());
  return node != nullptr && node->GetKind() == kNodeCustomMachine ? node->GetDisplayName() : CString();
}

DROPEFFECT CBrowseServerItemView::DragItem(HTREEITEM item) {
  CTreeCtrl& tree = GetTreeCtrl();
  tree.SelectItem(item);
  CTreeNodeData* node = NodeOf(tree, item);
  if (node == nullptr || node->GetKind() != kNodeLeaf) return DROPEFFECT_NONE;
  tree.SelectDropTarget(nullptr);
  NodeDataSource source(node);
  source.DelayRenderData(BrowseNodeFormat());
  const DROPEFFECT effect = source.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE);
  tree.SelectDropTarget(nullptr);
  return effect;
}

DROPEFFECT CBrowseServerItemView::DropEffectAt(CTreeNodeData* dragged, CPoint point) {
  CTreeCtrl& tree = GetTreeCtrl();
  UINT where = 0;
  HTREEITEM item = tree.HitTest(point, &where);
  if ((where & TVHT_ONITEM) == 0) item = nullptr;
  if (item != tree.GetDropHilightItem()) tree.SelectDropTarget(item);
  CTreeNodeData* target = NodeOf(tree, item);
  return dragged != nullptr && target != nullptr && target->GetKind() == kNodeLeaf && target != dragged
             ? DROPEFFECT_MOVE
             : DROPEFFECT_NONE;
}

BOOL CBrowseServerItemView::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message != WM_NOTIFY) return CTreeView::OnChildNotify(message, wParam, lParam, result);
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  switch (header->code) {
    case TVN_ITEMEXPANDINGW: {
      const auto& change = *reinterpret_cast<NMTREEVIEWW*>(header);
      if ((change.action & TVE_EXPAND) != 0) Populate(change.itemNew.hItem);
      if (result != nullptr) *result = 0;
      return TRUE;
    }
    case TVN_BEGINDRAGW:
      DragItem(reinterpret_cast<NMTREEVIEWW*>(header)->itemNew.hItem);
      return TRUE;
    default:
      return CTreeView::OnChildNotify(message, wParam, lParam, result);
  }
}

}  // namespace nx::dxclient
