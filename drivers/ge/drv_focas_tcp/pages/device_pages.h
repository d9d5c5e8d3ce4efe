// The driver's three device pages (communications parameters, unsolicited transfer control,
// unsolicited data areas) and the data area dialog, on the settings of the device's
// CFocasDeviceProp.
#pragma once

class CDriverPageEntry;

namespace nx::focas_tcp::pages {

// Makes the page of the entry's index (0 to 2); 0 for any other.
int AssignDevicePage(CDriverPageEntry* entry);

}  // namespace nx::focas_tcp::pages
