// Has the driver check the tags of a device or a tag group, and of its groups, after tags
// arrived there (pasted or dropped); other objects are left alone.
#pragma once

class CTableObj;

namespace nx::ui::main_window {

void ValidateTagsOf(CTableObj* object);

}  // namespace nx::ui::main_window
