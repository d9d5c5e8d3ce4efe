// The Memobus Plus driver's pages, made for the server's sheets one page entry at a time: the
// channel's adapter, and the device's settings (zero-based addressing, first word low) and
// block sizes, bound to CMemobusDeviceSettings.
#pragma once

class CDriverPageEntry;

namespace nx::memobus_plus::pages {

// Makes the page the entry's index names (0 settings, 1 block sizes, in the wizard and the
// property sheet) and stores it in the entry. Returns 1 with a page, 0 past the last page or
// without the device's settings object.
int AssignDevicePage(CDriverPageEntry* entry);
// Makes the adapter page (index 0) of a channel with the layer's settings object.
void AssignChannelPage(CDriverPageEntry* entry);

}  // namespace nx::memobus_plus::pages
