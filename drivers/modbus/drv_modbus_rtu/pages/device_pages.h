// The driver's device pages, made for the server's sheets one page entry at a time.
#pragma once

class CDriverPageEntry;

namespace nx::modbus_rtu::pages {

// Makes the page the entry's index names (wizard 0 data access, 1 block sizes, 2 variable
// import, 3 data encoding, 4 framing, 5 error handling; property sheet 0 settings, 1 block
// sizes, 2 variable import, 3 framing, 4 error handling) and stores it in the entry.
// Returns 1 with a page, 0 past the last page or without the device's settings object.
int AssignDevicePage(CDriverPageEntry* entry);

}  // namespace nx::modbus_rtu::pages
