// The device ID wizard of the Ethernet drivers (the Ethernet module and the EBC driver): the
// vendor's utility finds the devices on the network. When its window (the driver's text
// `titleId`) is open it comes to the front (restored when minimised); else the program that
// the machine's "App Paths\NetEdit3.exe" names is started, and when it cannot be, the
// driver's message `notLaunchedId` tells the command line and the system's reason.
#pragma once

#include "platform/win/types.h"

namespace nx::adkoyo {

void RunNetEditWizard(UINT titleId, UINT notLaunchedId);

}  // namespace nx::adkoyo
