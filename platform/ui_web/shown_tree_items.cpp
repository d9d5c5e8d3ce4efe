/*
 * Walks a tree view by messages, each item before its children, so the order matches the rows from
 * top to bottom. An index into the list holds only until items are expanded, collapsed, added or
 * removed.
 */
#include "platform/ui_web/shown_tree_items.h"

#include "platform/ui/window_functions.h"

namespace nx::ui::web {
namespace {

HTREEITEM Next(HWND tree, HTREEITEM item, UINT relation) {
  return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
}

void AddShown(HWND tree, HTREEITEM first, int level, std::vector<ShownTreeItem>& out) {
  // The recursion shares out, so the limit counts the whole tree and not one level.
  for (HTREEITEM item = first; item != nullptr && out.size() < kMaxShownTreeItems; item = Next(tree, item, TVGN_NEXT)) {
    out.push_back({item, level});
    const auto state =
        static_cast<UINT>(SendMessageW(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), TVIS_EXPANDED));
    if ((state & TVIS_EXPANDED) != 0) AddShown(tree, Next(tree, item, TVGN_CHILD), level + 1, out);
  }
}

}  // namespace

std::vector<ShownTreeItem> ShownTreeItems(HWND tree) {
  std::vector<ShownTreeItem> out;
  AddShown(tree, Next(tree, nullptr, TVGN_ROOT), 0, out);
  return out;
}

HTREEITEM ShownTreeItemAt(HWND tree, int index) {
  // The list is read anew, so the index is judged against the tree as it is now.
  const std::vector<ShownTreeItem> shown = ShownTreeItems(tree);
  return index >= 0 && static_cast<std::size_t>(index) < shown.size() ? shown[static_cast<std::size_t>(index)].item
                                                                      : nullptr;
}

}  // namespace nx::ui::web
