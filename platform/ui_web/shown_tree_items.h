// The items a tree view shows, in their order: the top items and, below each expanded item,
// its children. The page names a tree's item by its place in this list (never by its handle).
#pragma once

#include <string>
#include <vector>

#include "platform/ui/tree_view_messages.h"

namespace nx::ui::web {

// The items the page is sent of a tree at most.
inline constexpr std::size_t kMaxShownTreeItems = 5000;

struct ShownTreeItem {
  HTREEITEM item;
  int level;  // 0: a top item
};

std::vector<ShownTreeItem> ShownTreeItems(HWND tree);

// The shown item at `index`, or null.
HTREEITEM ShownTreeItemAt(HWND tree, int index);

}  // namespace nx::ui::web
