/*
 * Mirrors the session's connections and groups as a two-level tree and turns the selected item
 * back into pointers. Each item's data is an index into m_nodes, so the items and the vector are
 * rebuilt together. The pointers are borrowed from the session, so Rebuild has to follow a change
 * there before a node is used again.
 */
#include "tools/opctarvel/app/server_tree_view.h"

#include "platform/ui/tree_view_messages.h"

namespace nx::opctarvel {
namespace {

constexpr DWORD kTreeStyles = TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | WS_BORDER;

}  // namespace

BOOL CServerTreeView::Create(LPCWSTR className, LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CTreeView::Create(className, text, style | kTreeStyles, rect, parent, id);
}

void CServerTreeView::Rebuild(const ClientSession& session) {
  const Node* selected = SelectedNode();
  // Copied by value, since clearing m_nodes ends the element that the pointer refers to. Select
  // only compares the kept pointers and never follows them, so they may name objects that are
  // already gone.
  const Node keep = selected != nullptr ? *selected : Node{nullptr, nullptr};
  CTreeCtrl& tree = GetTreeCtrl();
  tree.DeleteAllItems();
  m_nodes.clear();
  for (const auto& connection : session.Connections()) {
    m_nodes.push_back({connection.get(), nullptr});
    for (const auto& group : connection->Groups()) m_nodes.push_back({connection.get(), group.get()});
  }
  HTREEITEM parent = TVI_ROOT;
  // A connection stands directly before its groups, so the last root inserted is their parent.
  // With A holding g1 and B holding g2, the items carry 0 to 3, and g1 at 1 goes below A at 0.
  for (std::size_t i = 0; i < m_nodes.size(); ++i) {
    const Node& node = m_nodes[i];
    const std::u16string& name = node.group != nullptr ? node.group->Settings().name : node.connection->ProgId();
    HTREEITEM item = tree.InsertItem(name.c_str(), node.group != nullptr ? parent : TVI_ROOT);
    tree.SetItemData(item, i);
    if (node.group == nullptr) parent = item;
  }
  for (HTREEITEM root = tree.GetRootItem(); root != nullptr; root = tree.GetNextSiblingItem(root)) {
    tree.Expand(root, TVE_EXPAND);
  }
  Select(keep.connection, keep.group);
}

// A group that is not found leaves its connection selected; a connection that is not found clears
// the selection.
void CServerTreeView::Select(const ServerConnection* connection, const ClientGroup* group) {
  CTreeCtrl& tree = GetTreeCtrl();
  HTREEITEM found = nullptr;
  for (HTREEITEM root = tree.GetRootItem(); root != nullptr && found == nullptr; root = tree.GetNextSiblingItem(root)) {
    if (m_nodes[tree.GetItemData(root)].connection != connection) continue;
    found = root;
    for (HTREEITEM child = tree.GetChildItem(root); child != nullptr && group != nullptr;
         child = tree.GetNextSiblingItem(child)) {
      if (m_nodes[tree.GetItemData(child)].group == group) found = child;
    }
  }
  tree.SelectItem(found);
  // Called here as well, so the listener is told even when the tree sends no notification, as for
  // a node that was already selected.
  if (m_selected) m_selected();
}

const CServerTreeView::Node* CServerTreeView::SelectedNode() const {
  HTREEITEM item = GetTreeCtrl().GetSelectedItem();
  if (item == nullptr) return nullptr;
  const DWORD_PTR index = GetTreeCtrl().GetItemData(item);
  return index < m_nodes.size() ? &m_nodes[index] : nullptr;
}

ServerConnection* CServerTreeView::SelectedConnection() const {
  const Node* node = SelectedNode();
  return node != nullptr ? node->connection : nullptr;
}

ClientGroup* CServerTreeView::SelectedGroup() const {
  const Node* node = SelectedNode();
  return node != nullptr ? node->group : nullptr;
}

BOOL CServerTreeView::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == TVN_SELCHANGEDW) {
    if (m_selected) m_selected();
    return TRUE;
  }
  return CTreeView::OnChildNotify(message, wParam, lParam, result);
}

}  // namespace nx::opctarvel
