// The editor's menu 128, its toolbar 128 and the prompts and tips of its commands.
#pragma once

#include <span>

#include "platform/ui/menu.h"

namespace nx::txnedit {

inline constexpr UINT kToolBarBitmap = 128;

HMENU BuildEditorMenu();
// The toolbar's buttons in order, ID_SEPARATOR for a gap.
std::span<const UINT> ToolBarButtons();
// Every command of the menu bar, for the frame's one enabling rule.
std::span<const UINT> MenuCommands();

}  // namespace nx::txnedit
