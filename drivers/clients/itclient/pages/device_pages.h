// The driver's device pages: "Tag Import Settings" and "Mode", in the device property sheet
// and the new-device wizard.
#pragma once

class CDriverPageEntry;

namespace nx::itclient::pages {

// Page index 0: the tag import page; 1: the mode page; 1 when a page was made.
int AssignDevicePage(CDriverPageEntry* entry);

}  // namespace nx::itclient::pages
