// The Modbus Plus driver's pages, made for the server's sheets one page entry at a time: the
// channel's adapter, and the device's data access and encoding, block sizes and variable
// import (the Modbus family's pages bound to CMbpDeviceSettings).
#pragma once

class CDriverPageEntry;

namespace nx::modbus_plus::pages {

// Makes the page the entry's index names (wizard 0 data access, 1 block sizes, 2 variable
// import, 3 data encoding; property sheet 0 settings, 1 block sizes, 2 variable import) and
// stores it in the entry. Returns 1 with a page, 0 past the last page or without the device's
// settings object.
int AssignDevicePage(CDriverPageEntry* entry);
// Makes the adapter page (index 0) of a channel with the driver's settings object.
void AssignChannelPage(CDriverPageEntry* entry);

}  // namespace nx::modbus_plus::pages
