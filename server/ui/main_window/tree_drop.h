// What a drop on the device tree does to the project, for an effect that TreeDropEffect
// allowed: a device onto a channel, and tags or a tag group onto a device or a tag group,
// moved or copied inside one undo record (a move record for a move, a drop record for
// copies). Objects that clients use (a reference count above 0) are not moved: a device or
// tag group fails the drop, such tags stay where they are while the others move. A move that
// the target refuses puts the object back under its old owner.
#pragma once

#include <span>

#include "platform/ui/drag_drop.h"

class CTableObj;

namespace nx::project::editing {
class CProjectEditor;
}

namespace nx::ui::main_window {

// True when the drop changed the project.
bool DropOnTree(nx::project::editing::CProjectEditor& editor, CTableObj* target, std::span<CTableObj* const> dragged,
                DROPEFFECT effect);

}  // namespace nx::ui::main_window
