// The GE Ethernet driver's three device pages on the device's CGeDeviceProp, in the wizard in
// this order: "Communications Parameters" (the TCP port and the block size, which stays as it
// is while the device's tags are in use), "Variable Import Settings" (the import file, typed or
// chosen with "...", its kind following the chosen name, and whether tags get its
// descriptions) and "PLC Settings" (the program name, upper-cased, which may not change while
// the tags are in use: 2011).
#pragma once

class CDriverPageEntry;

namespace nx::ge::srtp::pages {

// Makes the page of the entry's index (0 to 2); 0 for any other.
int AssignDevicePage(CDriverPageEntry* entry);

}  // namespace nx::ge::srtp::pages
