// The driver's five device pages (TCP/IP, Settings, Blocks, Tag Generation, Tag Import) for
// the server's device sheet and the new-device wizard.
#pragma once

#include "common/contract/driver_page_entry.h"

namespace nx::hc900::pages {

// The page of the entry's index, which stores itself in the entry; 0 for an index without one
// or an entry that is not an HC900 device's.
int AssignDevicePage(CDriverPageEntry* entry);

}  // namespace nx::hc900::pages
