#include "platform/ui/tree_items.h"

#include <algorithm>

namespace nx::ui {

HTREEITEM TreeItems::Insert(HTREEITEM parent, HTREEITEM after, Node node, const Before& before) {
  if (parent == TVI_ROOT) parent = nullptr;
  if (parent && !Find(parent)) return nullptr;
  const HTREEITEM item = reinterpret_cast<HTREEITEM>(m_nextHandle++);
  node.parent = parent;
  node.children.clear();
  std::vector<HTREEITEM>& siblings = Siblings(parent);
  auto at = siblings.end();
  if (after == TVI_FIRST) {
    at = siblings.begin();
  } else if (after == TVI_SORT) {
    at = std::find_if(siblings.begin(), siblings.end(), [&](HTREEITEM other) { return before(node, *Find(other)); });
  } else if (after != TVI_LAST) {
    auto found = std::find(siblings.begin(), siblings.end(), after);
    if (found != siblings.end()) at = found + 1;
  }
  siblings.insert(at, item);
  m_nodes.emplace(item, std::move(node));
  return item;
}

std::vector<HTREEITEM> TreeItems::Subtree(HTREEITEM item) const {
  std::vector<HTREEITEM> items;
  const Node* node = Find(item);
  if (!node) return items;
  for (HTREEITEM child : node->children) {
    std::vector<HTREEITEM> below = Subtree(child);
    items.insert(items.end(), below.begin(), below.end());
  }
  items.push_back(item);
  return items;
}

void TreeItems::Erase(const std::vector<HTREEITEM>& items) {
  for (HTREEITEM item : items) {
    Node* node = Find(item);
    if (!node) continue;
    std::erase(Siblings(node->parent), item);
    m_nodes.erase(item);
  }
}

void TreeItems::Clear() {
  m_nodes.clear();
  m_top.clear();
}

TreeItems::Node* TreeItems::Find(HTREEITEM item) {
  auto found = m_nodes.find(item);
  return found == m_nodes.end() ? nullptr : &found->second;
}

const TreeItems::Node* TreeItems::Find(HTREEITEM item) const {
  auto found = m_nodes.find(item);
  return found == m_nodes.end() ? nullptr : &found->second;
}

bool TreeItems::HasChildren(HTREEITEM item) const {
  const Node* node = Find(item);
  return node && (!node->children.empty() || node->childrenFlag != 0);
}

HTREEITEM TreeItems::Next(HTREEITEM item, UINT code) const {
  switch (code) {
    case TVGN_ROOT:
    case TVGN_FIRSTVISIBLE:
      return m_top.empty() ? nullptr : m_top.front();
    case TVGN_NEXT:
      return Sibling(item, 1);
    case TVGN_PREVIOUS:
      return Sibling(item, -1);
    case TVGN_PARENT: {
      const Node* node = Find(item);
      return node ? node->parent : nullptr;
    }
    case TVGN_CHILD: {
      if (item == TVI_ROOT || !item) return m_top.empty() ? nullptr : m_top.front();
      const Node* node = Find(item);
      return node && !node->children.empty() ? node->children.front() : nullptr;
    }
    case TVGN_NEXTVISIBLE:
      return NextVisible(item);
    case TVGN_PREVIOUSVISIBLE:
      return PreviousVisible(item);
    default:
      return nullptr;
  }
}

void TreeItems::SortChildren(HTREEITEM parent, const Before& before) {
  if (parent == TVI_ROOT) parent = nullptr;
  if (parent && !Find(parent)) return;
  // Sorted apart from the tree, so that nothing the comparison does reaches a half-sorted
  // list.
  std::vector<HTREEITEM> sorted = Siblings(parent);
  std::stable_sort(sorted.begin(), sorted.end(), [&](HTREEITEM a, HTREEITEM b) { return before(*Find(a), *Find(b)); });
  Siblings(parent) = std::move(sorted);
}

std::vector<HTREEITEM>& TreeItems::Siblings(HTREEITEM parent) { return parent ? Find(parent)->children : m_top; }

const std::vector<HTREEITEM>& TreeItems::Siblings(HTREEITEM parent) const {
  return parent ? Find(parent)->children : m_top;
}

HTREEITEM TreeItems::Sibling(HTREEITEM item, int step) const {
  const Node* node = Find(item);
  if (!node) return nullptr;
  const std::vector<HTREEITEM>& siblings = Siblings(node->parent);
  const auto at = std::find(siblings.begin(), siblings.end(), item) - siblings.begin() + step;
  return at >= 0 && at < static_cast<std::ptrdiff_t>(siblings.size()) ? siblings[static_cast<std::size_t>(at)]
                                                                      : nullptr;
}

bool TreeItems::Expanded(HTREEITEM item) const {
  const Node* node = Find(item);
  return node && (node->state & TVIS_EXPANDED) && !node->children.empty();
}

HTREEITEM TreeItems::NextVisible(HTREEITEM item) const {
  if (!Find(item)) return nullptr;
  if (Expanded(item)) return Find(item)->children.front();
  for (HTREEITEM up = item; up; up = Find(up)->parent) {
    if (HTREEITEM next = Sibling(up, 1)) return next;
  }
  return nullptr;
}

HTREEITEM TreeItems::PreviousVisible(HTREEITEM item) const {
  const Node* node = Find(item);
  if (!node) return nullptr;
  HTREEITEM previous = Sibling(item, -1);
  if (!previous) return node->parent;
  while (Expanded(previous)) previous = Find(previous)->children.back();
  return previous;
}

}  // namespace nx::ui
