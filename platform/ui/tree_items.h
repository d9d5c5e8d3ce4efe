// The items of a tree view: each with its parent, its children in order, text, images, data
// word and state, reached by handle. Internal to the tree view.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ui/tree_view_messages.h"

namespace nx::ui {

class TreeItems {
 public:
  struct Node {
    HTREEITEM parent = nullptr;  // null: a top item
    std::vector<HTREEITEM> children;
    std::u16string text;
    bool textCallback = false;
    int image = 0;
    int selectedImage = 0;
    int childrenFlag = 0;  // TVIF_CHILDREN: 1 shows a button without children, -1 asks
    LPARAM data = 0;
    UINT state = 0;
  };
  using Before = std::function<bool(const Node& a, const Node& b)>;

  // Under `parent` (null or TVI_ROOT: at the top) after `after` (TVI_FIRST, TVI_LAST, a
  // sibling; TVI_SORT: before the first sibling that `before` puts after it). Null when the
  // parent is no item.
  HTREEITEM Insert(HTREEITEM parent, HTREEITEM after, Node node, const Before& before);
  // The item and everything below it, deepest first (the order they are told deleted).
  std::vector<HTREEITEM> Subtree(HTREEITEM item) const;
  // Forgets the items (of a Subtree).
  void Erase(const std::vector<HTREEITEM>& items);
  void Clear();

  Node* Find(HTREEITEM item);
  const Node* Find(HTREEITEM item) const;
  int Count() const { return static_cast<int>(m_nodes.size()); }
  bool HasChildren(HTREEITEM item) const;

  // Navigation as TVM_GETNEXTITEM does it (TVGN_ codes other than the selection's).
  HTREEITEM Next(HTREEITEM item, UINT code) const;

  // Orders the children of `parent` (null: the top items) by `before`, keeping equal ones in
  // their order.
  void SortChildren(HTREEITEM parent, const Before& before);

 private:
  std::vector<HTREEITEM>& Siblings(HTREEITEM parent);
  const std::vector<HTREEITEM>& Siblings(HTREEITEM parent) const;
  HTREEITEM Sibling(HTREEITEM item, int step) const;
  HTREEITEM NextVisible(HTREEITEM item) const;
  HTREEITEM PreviousVisible(HTREEITEM item) const;
  bool Expanded(HTREEITEM item) const;

  std::unordered_map<HTREEITEM, Node> m_nodes;
  std::vector<HTREEITEM> m_top;
  std::uintptr_t m_nextHandle = 1;
};

}  // namespace nx::ui
