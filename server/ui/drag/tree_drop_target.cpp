/*
 * Lets a tree accept dragged configuration objects. Entering reads and caches them, moving asks
 * the rule for an effect, and leaving clears both the cache and the highlight. A drop reads the
 * data afresh and consults the rule again before running the drop action.
 */
#include "server/ui/drag/tree_drop_target.h"

#include "platform/ui/tree_ctrl.h"
#include "server/ui/drag/drag_data_source.h"

namespace nx::drag {

DROPEFFECT CObjectTreeDropTarget::OnDragEnter(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point) {
  m_dragged.clear();
  if (data == nullptr || ReadDraggedObjects(*data, m_dragged) != LocalData::Ok) {
    m_dragged.clear();
    return DROPEFFECT_NONE;
  }
  return OnDragOver(window, data, keyState, point);
}

DROPEFFECT CObjectTreeDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD keyState, CPoint point) {
  CTableObj* target = TargetAt(point);
  return m_dragged.empty() ? DROPEFFECT_NONE : m_rule(target, m_dragged.front(), keyState);
}

void CObjectTreeDropTarget::OnDragLeave(CWnd*) {
  m_tree.SelectDropTarget(nullptr);
  m_dragged.clear();
}

BOOL CObjectTreeDropTarget::OnDrop(CWnd*, COleDataObject* data, DROPEFFECT effect, CPoint point) {
  CTableObj* target = TargetAt(point);
  m_tree.SelectDropTarget(nullptr);
  // The objects are read again: the drag's source may have withdrawn them meanwhile.
  std::vector<CTableObj*> dragged;
  m_dragged.clear();
  if (data == nullptr || ReadDraggedObjects(*data, dragged) != LocalData::Ok) return FALSE;
  // The key state is rebuilt from the effect: a copy becomes MK_CONTROL, anything else 0. The drop
  // goes ahead only if the rule still gives the same effect for the object now under the pointer.
  if (m_rule(target, dragged.front(), effect == DROPEFFECT_COPY ? MK_CONTROL : 0) != effect) return FALSE;
  return m_drop(target, dragged, effect) ? TRUE : FALSE;
}

CTableObj* CObjectTreeDropTarget::TargetAt(CPoint point) {
  UINT where = 0;
  HTREEITEM item = m_tree.HitTest(point, &where);
  // HitTest can also return an item for a point beside it, such as in its indent; only a hit on
  // the item itself counts.
  if ((where & TVHT_ONITEM) == 0) item = nullptr;
  if (item != m_tree.GetDropHilightItem()) m_tree.SelectDropTarget(item);
  return item != nullptr ? reinterpret_cast<CTableObj*>(m_tree.GetItemData(item)) : nullptr;
}

}  // namespace nx::drag
