// The Toshiba Ethernet driver's device page: the UDP port of the controller, 0 to 65535, five
// digits at most, in the wizard and on the property sheet; while the driver is processing the
// device's tags the port is shown disabled and a change is refused (kit::pages::CPortPage).
#pragma once

#include "common/contract/driver_page_entry.h"

namespace nx::toshiba::eth::pages {

// Makes the device page of the entry's index 0 (it stores itself in the entry): 1 when made, 0
// for any other index.
int AssignDevicePage(CDriverPageEntry* entry);

}  // namespace nx::toshiba::eth::pages
