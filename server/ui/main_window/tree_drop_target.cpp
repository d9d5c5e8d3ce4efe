/*
 * Follows a drag over the tree, highlighting the item under the cursor and reporting the effect
 * the rules allow there. Entering reads the dragged objects into m_dragged, moving reuses them,
 * and leaving or dropping clears them along with the highlight.
 */
#include "server/ui/main_window/tree_drop_target.h"

#include "platform/ui/tree_ctrl.h"
#include "server/ui/drag/local_data.h"
#include "server/ui/main_window/tree_drop_rules.h"

namespace nx::ui::main_window {

DROPEFFECT CTreeDropTarget::OnDragEnter(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point) {
  m_dragged.clear();
  if (data == nullptr || nx::drag::ReadDraggedObjects(*data, m_dragged) != nx::drag::LocalData::Ok) {
    // A failed read may have left some objects behind; empty, the list makes later moves report no
    // effect.
    m_dragged.clear();
    return DROPEFFECT_NONE;
  }
  return OnDragOver(window, data, keyState, point);
}

DROPEFFECT CTreeDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD keyState, CPoint point) {
  CTableObj* target = TargetAt(point);
  return m_dragged.empty() ? DROPEFFECT_NONE : TreeDropEffect(target, m_dragged.front(), keyState);
}

void CTreeDropTarget::OnDragLeave(CWnd*) {
  m_tree.SelectDropTarget(nullptr);
  m_dragged.clear();
}

BOOL CTreeDropTarget::OnDrop(CWnd*, COleDataObject* data, DROPEFFECT effect, CPoint point) {
  CTableObj* target = TargetAt(point);
  m_tree.SelectDropTarget(nullptr);
  // The objects are read again: the drag's source may have withdrawn them meanwhile.
  std::vector<CTableObj*> dragged;
  m_dragged.clear();
  if (data == nullptr || nx::drag::ReadDraggedObjects(*data, dragged) != nx::drag::LocalData::Ok) return FALSE;
  // No key state arrives with a drop, so the effect is turned back into one: a copy becomes
  // MK_CONTROL, which must yield a copy again.
  if (TreeDropEffect(target, dragged.front(), effect == DROPEFFECT_COPY ? MK_CONTROL : 0) != effect) return FALSE;
  return m_drop(target, dragged, effect) ? TRUE : FALSE;
}

CTableObj* CTreeDropTarget::TargetAt(CPoint point) {
  UINT where = 0;
  HTREEITEM item = m_tree.HitTest(point, &where);
  if ((where & TVHT_ONITEM) == 0) item = nullptr;
  // Changing the highlight only for a new item avoids needless redrawing.
  if (item != m_tree.GetDropHilightItem()) m_tree.SelectDropTarget(item);
  return item != nullptr ? reinterpret_cast<CTableObj*>(m_tree.GetItemData(item)) : nullptr;
}

}  // namespace nx::ui::main_window
