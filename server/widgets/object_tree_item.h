// The tree item of a configuration object in the trees of the configuration window: its
// text and images asked for when shown, the object as its data word, and expanded when the
// object's selection flag (which keeps the branch's state in the project) is set.
#pragma once

#include "common/tables/table_obj.h"
#include "platform/ui/tree_view_messages.h"

namespace nx::widgets {

inline TVINSERTSTRUCTW ObjectTreeItem(HTREEITEM parent, HTREEITEM after, CTableObj* object) {
  TVINSERTSTRUCTW insert{};
  insert.hParent = parent;
  insert.hInsertAfter = after;
  insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
  insert.item.pszText = LPSTR_TEXTCALLBACKW;
  insert.item.iImage = I_IMAGECALLBACK;
  insert.item.iSelectedImage = I_IMAGECALLBACK;
  insert.item.lParam = reinterpret_cast<LPARAM>(object);
  if (object->IsSelected()) {
    insert.item.mask |= TVIF_STATE;
    insert.item.state = TVIS_EXPANDED;
    insert.item.stateMask = TVIS_EXPANDED;
  }
  return insert;
}

}  // namespace nx::widgets
