// Filling a pane's context menu: each entry reads as the same command in the main window's
// menu bar.
#pragma once

#include <initializer_list>

#include "platform/win/types.h"

class CMenu;

namespace nx::ui::main_window {

// A command with its text from `mainMenu` (found by command in any of its menus), or a
// separator for command 0.
void AppendCommands(CMenu& popup, HMENU mainMenu, std::initializer_list<UINT> commands);

}  // namespace nx::ui::main_window
