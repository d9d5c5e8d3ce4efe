// CTreeDropTarget: the device tree as the target of a drag of configuration objects (the
// "NexhostLocalData" of the drag source, from the tree itself or the tag view). The item
// under the pointer is drop-highlighted; the effect follows TreeDropEffect for the first
// dragged object, and a drop hands the target's object and the dragged objects to the
// drop action. A drag without readable objects is refused wherever it goes.
#pragma once

#include <functional>
#include <span>
#include <vector>

#include "platform/ui/drag_drop.h"

class CTableObj;
class CTreeCtrl;

namespace nx::ui::main_window {

class CTreeDropTarget : public COleDropTarget {
 public:
  // True when the drop changed the project.
  using DropAction = std::function<bool(CTableObj* target, std::span<CTableObj* const> dragged, DROPEFFECT effect)>;

  CTreeDropTarget(CTreeCtrl& tree, DropAction drop) : m_tree(tree), m_drop(std::move(drop)) {}

  DROPEFFECT OnDragEnter(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point) override;
  DROPEFFECT OnDragOver(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point) override;
  void OnDragLeave(CWnd* window) override;
  BOOL OnDrop(CWnd* window, COleDataObject* data, DROPEFFECT effect, CPoint point) override;

 private:
  // The object of the item at the point (null: none, or a placeholder), drop-highlighted.
  CTableObj* TargetAt(CPoint point);

  CTreeCtrl& m_tree;
  DropAction m_drop;
  std::vector<CTableObj*> m_dragged;
};

}  // namespace nx::ui::main_window
