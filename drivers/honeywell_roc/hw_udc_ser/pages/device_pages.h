// The driver's two device pages (Settings, Block Sizes) for the server's device sheet and the
// new-device wizard.
#pragma once

#include "common/contract/driver_page_entry.h"

namespace nx::udc_ser::pages {

// The page of the entry's index, which stores itself in the entry; 0 for an index without one
// or an entry that is not a UDC serial device's.
int AssignDevicePage(CDriverPageEntry* entry);

}  // namespace nx::udc_ser::pages
