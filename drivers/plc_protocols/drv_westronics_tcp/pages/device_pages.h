// The Ethernet driver's three device pages (TCP/IP, Blocks, Settings) for the server's device
// sheet and the new-device wizard.
#pragma once

#include "common/contract/driver_page_entry.h"

namespace nx::westronics_tcp::pages {

// The page of the entry's index, which stores itself in the entry; 0 for an index without one
// or an entry that is not a Westronics Ethernet device's.
int AssignDevicePage(CDriverPageEntry* entry);

}  // namespace nx::westronics_tcp::pages
