// The Idec driver's device page "Tag Import Settings" (the kit's import file page over the
// device's settings), in the device property sheet and the new-device wizard.
#pragma once

class CDriverPageEntry;

namespace nx::idec::pages {

// drv_AssignDevicePropSheet: the page at index 0; 1 when a page was made.
int AssignIdecDevicePage(CDriverPageEntry* entry);

}  // namespace nx::idec::pages
