// The Toyopuc Ethernet driver's device page: the TCP port of the device's link module, 1025 to
// 65534 (the standard range message refuses any other), five digits at most, in the wizard and
// on the property sheet (kit::pages::CPortPage).
#pragma once

#include "common/contract/driver_page_entry.h"

namespace nx::toyopuc::eth::pages {

// Makes the device page of the entry's index 0 (it stores itself in the entry): 1 when made, 0
// for any other index.
int AssignDevicePage(CDriverPageEntry* entry);

}  // namespace nx::toyopuc::eth::pages
