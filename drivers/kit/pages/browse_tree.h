// A tree control of a browse dialog that lets the user select several leaves at once (Ctrl-
// click, Shift-click, Shift with Up or Down), while a branch can only be the current item.
// Every item carries a data pair of its own: whether it is a branch or a leaf, and an object of
// the owner. Items are inserted with text and image call-backs, so that the owner answers the
// tree's display-information notifications from its object.
//
// The control keeps the tree's single selection (the current item) and marks further items
// with the tree's selected state itself. Selected leaves are walked in visible order: the
// children of collapsed branches are skipped. A click that reaches the tree as its choice of
// an item (the web page's, which holds the keys the user held) is taken as a click on that
// item's label.
#pragma once

#include <memory>
#include <unordered_map>

#include "platform/ui/tree_ctrl.h"

namespace nx::kit::pages {

class CBrowseTreeCtrl : public CTreeCtrl {
 public:
  enum class ItemKind { kBranch = 0, kLeaf = 1 };

  CBrowseTreeCtrl() = default;
  ~CBrowseTreeCtrl() override;

  // The item under `parent` in sorted position; null when the tree refuses it.
  HTREEITEM InsertItemWithData(HTREEITEM parent, void* object, ItemKind kind);
  BOOL DeleteItem(HTREEITEM item);
  BOOL DeleteAllItems();

  // The object of the item's pair; null when it has none.
  void* GetItemObject(HTREEITEM item) const;
  bool IsLeafItem(HTREEITEM item) const;

  HTREEITEM GetFirstSelectedLeaf() const;
  HTREEITEM GetNextSelectedLeaf(HTREEITEM item) const;
  int CountSelectedLeaves() const;
  void ClearSelection();
  // Selects the leaves from `anchor` to `item` (either way round) in visible order and clears
  // every other item's selected state; false when neither is met.
  bool SelectRange(HTREEITEM anchor, HTREEITEM item);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  struct ItemData {
    ItemKind kind;
    void* object;
  };

  const ItemData* DataOf(HTREEITEM item) const;
  bool IsSelected(HTREEITEM item) const;
  void MarkSelected(HTREEITEM item, bool selected);
  // True when the click was taken here and the tree's own handling is skipped.
  bool OnLeftButtonDown(LPARAM lParam);
  bool OnKeyDown(WPARAM key);
  // A click at the point (client coordinates) as the left button gives it.
  void Click(POINT point);
  void SelectHit(POINT point);

  std::unordered_map<const ItemData*, std::unique_ptr<ItemData>> m_pairs;
  HTREEITEM m_anchor = nullptr;
  bool m_pendingClick = false;
  bool m_inClick = false;  // while a click of its own runs
};

}  // namespace nx::kit::pages
