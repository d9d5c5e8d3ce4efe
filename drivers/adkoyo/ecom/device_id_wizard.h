// The device ID wizard of the Ethernet module driver: the vendor's module utility finds the
// modules on the network. When its window ("NetEdit 3") is open it comes to the front (restored
// when minimised); else the program that the machine's "App Paths\NetEdit3.exe" names is
// started, and when it cannot be, message 4502 tells the command line and the system's reason.
#pragma once

namespace nx::ecom {

void RunDeviceIdWizard();

}  // namespace nx::ecom
