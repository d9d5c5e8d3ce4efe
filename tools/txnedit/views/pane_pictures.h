// The pictures of the panes' icons: the tree's by object (bitmap 200) and the step list's
// valid and invalid marks (bitmap 189).
#pragma once

#include <span>

#include "platform/ui/bitmap_table.h"

namespace nx::txnedit {

std::span<const nx::ui::PictureRows> TreePictures();
std::span<const nx::ui::PictureRows> StepPictures();

}  // namespace nx::txnedit
