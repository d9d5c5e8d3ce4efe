// The pictures of the editor's toolbar buttons, in the toolbar's order.
#pragma once

#include <span>

#include "platform/ui/bitmap_table.h"

namespace nx::txnedit {

std::span<const nx::ui::PictureRows> ToolBarPictures();

}  // namespace nx::txnedit
