// The driver's device pages by index: "TCP/IP", "Blocks" and "Slot Configuration".
#pragma once

struct CDriverPageEntry;

namespace nx::wago::pages {

// 1 with the page stored in the entry; 0 past the last page or for another settings object.
int AssignDevicePage(CDriverPageEntry* entry);

}  // namespace nx::wago::pages
