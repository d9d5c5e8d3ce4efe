// What a user reads off the main window of the application in the test's process: the text of
// a status bar pane, the state and tip of a command in the menu bar and the device tree's top
// items; and the object a user selects in that tree.
#pragma once

#include <string>
#include <vector>

#include "platform/win/types.h"
#include "server/runtime/app/server_app.h"

class CTableObj;

namespace nx::app::test {

// The pane of that indicator once the bar took the application's values (the frame's timer
// does the same each second).
std::u16string StatusPaneText(CServerApp& app, UINT indicator);

// The menu state of the command (MF_GRAYED, MF_CHECKED) after its popup asked for it, as it
// does before it opens; 0xFFFFFFFF when no popup of the menu bar holds it.
UINT MenuCommandState(CServerApp& app, UINT command);
// The tip of the command's item, updated so; empty for none.
std::u16string MenuCommandTip(CServerApp& app, UINT command);

// The texts of the device tree's top items, as the tree draws them.
std::vector<std::u16string> DeviceTreeRoots(CServerApp& app);
// Selects a channel, device or tag group in the device tree, as a click on it does.
void SelectInDeviceTree(CServerApp& app, CTableObj* object);

}  // namespace nx::app::test
