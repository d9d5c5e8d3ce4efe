// The main window's menu bar (menu 100): its commands by the numbers the panes and the main
// window handle. The panes' context menus take their entries' texts from it.
#pragma once

#include "platform/ui/menu.h"

namespace nx::dxclient {

// A new menu bar; the window it is given to destroys it.
HMENU BuildMainMenu();

}  // namespace nx::dxclient
