// The UPS driver's four device pages, in the new-device wizard and in the device's sheet:
// the agent's port and protocol, the community, the most objects in one request, and whether
// objects the agent does not have are logged. Each edits the device's CUpsDeviceProp.
#pragma once

class CDriverPageEntry;

namespace nx::upsnet::pages {

// Makes the page of the entry's index for its mode; the page stores itself in the entry. 0 for
// an index without a page.
int AssignDevicePage(CDriverPageEntry* entry);

}  // namespace nx::upsnet::pages
