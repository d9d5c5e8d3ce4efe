// The main window's menu bar (menu 104) and how it is trimmed once per start for the
// edition and the start mode. The positions of the six top-level menus are fixed: 0 File,
// 1 Edit, 2 View, 3 Users, 4 Tools, 5 Help.
#pragma once

#include "platform/ui/keyboard.h"
#include "platform/win/types.h"

namespace nx::ui::main_window {

// A new menu bar with the six menus; the caller owns it.
HMENU BuildMainMenu();

// The main window's accelerators (104), the keys its menu shows: Ctrl+N, Ctrl+O, Ctrl+S,
// Ctrl+Z, Ctrl+X, Ctrl+C, Ctrl+V, Del, Alt+Enter, and F6 to the next pane; the caller owns
// the table.
HACCEL CreateMainAccelerators();

// Removes what an interactively started program or the edition does not offer: the
// shut-down command when started interactively; the help finder (and the contents command
// renamed) in the single-help edition; the Help, Users and Edit menus, all of File but End
// and three Tools items in the tray-only edition.
void AdjustMainMenu(HMENU menu, int editionCode, bool interactiveStart);

}  // namespace nx::ui::main_window
