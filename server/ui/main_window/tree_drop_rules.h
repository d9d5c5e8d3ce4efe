// Where the device tree accepts dragged objects, and as what: tags and tag groups onto a
// device or a tag group, a device onto another channel of the same driver; never onto the
// object itself, its parent or its own subtree. Ctrl copies, Ctrl with Shift refuses,
// otherwise the objects move.
#pragma once

#include "platform/ui/drag_drop.h"
#include "platform/win/types.h"

class CTableObj;

namespace nx::ui::main_window {

// The effect of dropping `dragged` (the first dragged object) on `target` (null: no item
// under the cursor) with the key state of the drag (MK_CONTROL, MK_SHIFT).
DROPEFFECT TreeDropEffect(CTableObj* target, CTableObj* dragged, DWORD keyState);

}  // namespace nx::ui::main_window
