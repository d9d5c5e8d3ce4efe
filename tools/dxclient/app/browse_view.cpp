/*
 * Fills a tree with servers and their address spaces as the user opens its items, and lets a leaf
 * be dragged onto another leaf. Expanding an item leads from OnChildNotify to Populate;
 * FillOwnNode then supplies the children of servers and branches. A drag starts in DragItem, which
 * registers the node in a table shared by the whole process and offers its handle on the clipboard
 * format. The drop target of pane 1 turns the handle back into a node, lets DropEffectAt judge the
 * place, and sends the pair to the main window.
 */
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

// The data source of a drag: the handles of the dragged nodes, rendered on request.
class NodeDataSource final : public COleDataSource {
 public:
  // The handle is good exactly as long as this object lives: the constructor registers the node
  // and the destructor withdraws it. A target that reads the handle after the drag has ended
  // therefore finds no node, instead of following an old pointer.
  explicit NodeDataSource(CTreeNodeData* node) : m_handle(DraggedBrowseNodes().Register(node)) {}
  ~NodeDataSource() override { DraggedBrowseNodes().Withdraw(m_handle); }

 protected:
  // Runs when a target asks for the data that DragItem only announced. `tymed` is a set of bits,
  // so a request that accepts global memory among other media is served as well; any other format
  // or medium gets FALSE, which tells OLE that nothing was rendered.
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
  // Allocated on the first call and not deleted at process exit, so a destructor that runs late
  // can still withdraw its handle from it.
  static auto* table = new nx::ui::DragObjectTable<CTreeNodeData>();
  return *table;
}

CLIPFORMAT BrowseNodeFormat() {
  // Windows gives the same number for the same name, so one registration is enough and both ends
  // of a drag agree on it. Registered formats lie in 0xC000 to 0xFFFF, which fits the 16 bits of a
  // CLIPFORMAT.
  static const auto format = static_cast<CLIPFORMAT>(RegisterClipboardFormat(u"dxclientLocalData"));
  return format;
}

// Pane 1's drop target: a leaf dragged onto another leaf.
class CBrowseServerItemView::DropTarget final : public COleDropTarget {
 public:
  explicit DropTarget(CBrowseServerItemView& view) : m_view(view) {}

  // Resolves the handle once on entry and keeps the node for the many OnDragOver calls that
  // follow. When the data cannot be read, m_dragged stays null and DropEffectAt refuses every
  // point until the next entry.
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
    // Applies the same test as during the hover, now with the node just read, so a drop is
    // accepted only where the hover would have shown a move.
    if (m_view.DropEffectAt(nodes.front(), point) == DROPEFFECT_NONE) return FALSE;
    UINT where = 0;
    HTREEITEM target = tree.HitTest(point, &where);
    CWaitCursor wait;
    tree.SelectItem(target);
    // The pair lives on this stack frame. SendMessage returns after the main window has handled
    // it, so the pointer holds for as long as it is used; a posted message would arrive after the
    // pair is gone.
    DropPair pair{nodes.front(), NodeOf(tree, target)};
    if (CMainWnd* frame = m_view.m_app.GetMainWnd()) {
      frame->SendMessage(kDropPairMessage, 0, reinterpret_cast<LPARAM>(&pair));
    }
    return TRUE;
  }

 private:
  CBrowseServerItemView& m_view;
  // Borrowed from the tree that owns it, and null while no readable drag is over the pane.
  CTreeNodeData* m_dragged = nullptr;
  DROPEFFECT m_effect = DROPEFFECT_NONE;
};

CBrowseServerItemView::CBrowseServerItemView(CClientApp& app)
    : CNodeTreeView(app, kNodeCustomMachines, kNodeCustomMachine, kNodeImages, kOfflineServerImage) {
  HandleCommand(40004, [this] { ResetNode(); });
  HandleConnectionCommands();
}

CBrowseServerItemView::~CBrowseServerItemView() {
  // The drop target refers back to this view, so it is taken off the window before the view's
  // members are destroyed.
  if (m_dropTarget) m_dropTarget->Revoke();
}

void CBrowseServerItemView::SetPaneIndex(int index) {
  // ListsOnlyDxServers() answers from this index, so it is stored before the roots are inserted.
  m_paneIndex = index;
  InsertRoots();
  SetWindowText(m_app.LoadText(index == 0 ? kTextSourcePane : kTextTargetPane));
  // A second call with index 1 keeps the target already registered. Register needs the view's
  // window, so the pane must have been created by then.
  if (index == 1 && !m_dropTarget) {
    m_dropTarget = std::make_unique<DropTarget>(*this);
    m_dropTarget->Register(this);
  }
}

std::vector<UINT> CBrowseServerItemView::ContextCommands(CTreeNodeData& node) {
  switch (node.GetKind()) {
    case kNodeOpcServer: {
      auto* server = static_cast<COpcServerEntry*>(node.GetObject());
      // A server node without an entry counts as not connected and is offered the connect command.
      return {server != nullptr && server->IsConnected() ? kCmdDisconnect : kCmdConnect};
    }
    case kNodeCustomMachines:
      return {kCmdAddMachine};
    case kNodeCustomMachine:
      return {kCmdRemove};
    default:
      return {};
  }
}

bool CBrowseServerItemView::CanRefresh(int kind) const {
  // The range ends at kNodeBranch (6), so a leaf (7) cannot be refreshed; of the two custom kinds,
  // the machine (12) passes by the second test and the root (11) does not.
  return (kind >= kNodeLocalComputer && kind <= kNodeBranch) || kind == kNodeCustomMachine;
}

void CBrowseServerItemView::FillOwnNode(HTREEITEM item, CTreeNodeData& node) {
  if (node.GetKind() != kNodeOpcServer && node.GetKind() != kNodeBranch) return;
  // The connection comes first because the browse that follows asks the server itself. The cast
  // relies on server and branch nodes both holding a COpcServerEntry.
  ConnectForNode(static_cast<COpcServerEntry*>(node.GetObject()));
  AddAddressSpaceNodes(item, node);
}

void CBrowseServerItemView::AddAddressSpaceNodes(HTREEITEM item, CTreeNodeData& node) {
  CTreeCtrl& tree = GetTreeCtrl();
  // The old children go first, so filling an item again does not double them. If there is no
  // server or the browse fails, the item is left empty.
  DeleteChildren(tree, item);
  auto* server = static_cast<COpcServerEntry*>(node.GetObject());
  if (server == nullptr) return;
  // The branch names from the server down to the node, each followed by BEL.
  CString position;
  // Climbs from the item and puts each name in front of what it has. For Tank below Area below the
  // server, the position grows from "Tank\a" to "Area\aTank\a"; the server node ends the climb.
  // Started on the server itself, the loop leaves the position empty, which stands for the top
  // level.
  for (HTREEITEM at = item; at != nullptr; at = tree.GetParentItem(at)) {
    CTreeNodeData* above = NodeOf(tree, at);
    if (above == nullptr || above->GetKind() != kNodeBranch) break;
    position = above->GetDisplayName() + u'\a' + position;
  }
  std::vector<CString> branches, leaves, itemIds;
  if (!server->BrowseAddressSpace(position, branches, leaves, itemIds)) return;
  for (const CString& branch : branches) {
    // A branch named "DX", in any case, is left out at whatever level it appears.
    if (branch.CompareNoCase(u"DX") != 0) InsertNode(item, branch, CString(), kNodeBranch, server, true);
  }
  for (std::size_t i = 0; i < leaves.size(); ++i) {
    // Leaves and item identifiers are matched by index; a leaf beyond the end of the identifiers
    // gets an empty one.
    InsertNode(item, leaves[i], i < itemIds.size() ? itemIds[i] : CString(), kNodeLeaf, server, false);
  }
  Invalidate();
}

DROPEFFECT CBrowseServerItemView::DragItem(HTREEITEM item) {
  CTreeCtrl& tree = GetTreeCtrl();
  tree.SelectItem(item);
  CTreeNodeData* node = NodeOf(tree, item);
  if (node == nullptr || node->GetKind() != kNodeLeaf) return DROPEFFECT_NONE;
  tree.SelectDropTarget(nullptr);
  // The source can live on the stack because DoDragDrop runs its own loop and returns only after
  // the drop or the cancel. DelayRenderData just announces the format; OnRenderData supplies the
  // handle on request.
  NodeDataSource source(node);
  source.DelayRenderData(BrowseNodeFormat());
  const DROPEFFECT effect = source.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE);
  tree.SelectDropTarget(nullptr);
  return effect;
}

// Besides answering, it moves the drop highlight to the item under the point, even one that
// refuses the drop. A hit beside an item, such as on its indentation, counts as no item. The
// highlight is set only when it changes, which spares a redraw on each mouse move.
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
      // Fills the item before the tree opens it; a collapse lacks the TVE_EXPAND bit and loads
      // nothing. The result 0 lets the expansion go on, since any other value would forbid it.
      if ((change.action & TVE_EXPAND) != 0) Populate(change.itemNew.hItem);
      if (result != nullptr) *result = 0;
      return TRUE;
    }
    case TVN_BEGINDRAGW:
      // Returns only when the whole drag is over, because DragItem waits in DoDragDrop.
      DragItem(reinterpret_cast<NMTREEVIEWW*>(header)->itemNew.hItem);
      return TRUE;
    default:
      return CTreeView::OnChildNotify(message, wParam, lParam, result);
  }
}

}  // namespace nx::dxclient
