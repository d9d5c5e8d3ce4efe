// The menu (482) and accelerators (482) of the OPC diagnostics window, and the captions of
// its commands, which the event view's context menu shows too.
#pragma once

#include <string>

#include "platform/ui/keyboard.h"
#include "platform/ui/menu.h"

namespace nx::opcdiagui {

// The menu bar: File, Capture, View and Help.
HMENU CreateWindowMenu();
// Ctrl+O open, Ctrl+S save as, Ctrl+F find, F3 find next, F1 help.
HACCEL CreateWindowAccelerators();
// The caption of a command of the menu; empty for another command.
std::u16string CommandText(UINT command);

}  // namespace nx::opcdiagui
