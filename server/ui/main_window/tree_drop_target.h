// CTreeDropTarget: the device tree as the target of a drag of configuration objects (the
// "NexhostLocalData" of the drag source, from the tree itself or the tag view): the shared
// object tree target with the device tree's rule, TreeDropEffect.
#pragma once

#include "server/ui/drag/tree_drop_target.h"
#include "server/ui/main_window/tree_drop_rules.h"

namespace nx::ui::main_window {

class CTreeDropTarget : public nx::drag::CObjectTreeDropTarget {
 public:
  CTreeDropTarget(CTreeCtrl& tree, DropAction drop) : CObjectTreeDropTarget(tree, TreeDropEffect, std::move(drop)) {}
};

}  // namespace nx::ui::main_window
