// CObjectTreeDropTarget: a tree of configuration objects as the target of a drag of them
// (the "NexhostLocalData" of the drag source). The item under the pointer is
// drop-highlighted; the effect follows the tree's rule for the first dragged object, and a
// drop hands the target's object and the dragged objects to the drop action. A drag without
// readable objects is refused wherever it goes.
#pragma once

#include <functional>
#include <span>
#include <vector>

#include "platform/ui/drag_drop.h"

class CTableObj;
class CTreeCtrl;

namespace nx::drag {

class CObjectTreeDropTarget : public COleDropTarget {
 public:
  // The effect of dropping `dragged` on `target` (null: no item) with the drag's key state.
  using Rule = std::function<DROPEFFECT(CTableObj* target, CTableObj* dragged, DWORD keyState)>;
  // True when the drop changed the project.
  using DropAction = std::function<bool(CTableObj* target, std::span<CTableObj* const> dragged, DROPEFFECT effect)>;

  CObjectTreeDropTarget(CTreeCtrl& tree, Rule rule, DropAction drop)
      : m_tree(tree), m_rule(std::move(rule)), m_drop(std::move(drop)) {}

  DROPEFFECT OnDragEnter(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point) override;
  DROPEFFECT OnDragOver(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point) override;
  void OnDragLeave(CWnd* window) override;
  BOOL OnDrop(CWnd* window, COleDataObject* data, DROPEFFECT effect, CPoint point) override;

 private:
  // The object of the item at the point (null: none, or a placeholder), drop-highlighted.
  CTableObj* TargetAt(CPoint point);

  CTreeCtrl& m_tree;
  Rule m_rule;
  DropAction m_drop;
  std::vector<CTableObj*> m_dragged;
};

}  // namespace nx::drag
