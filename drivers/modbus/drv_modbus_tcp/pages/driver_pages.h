// The driver's channel and device pages, made for the server's sheets one page entry at a
// time.
#pragma once

class CDriverPageEntry;

namespace nx::modbus_tcp::pages {

// Index 0 gets the channel's Ethernet page (property or wizard form); other indexes none.
void AssignChannelPage(CDriverPageEntry* entry);

// Makes the page the entry's index names (property sheet 0 Ethernet, 1 Settings, 2 Blocks,
// 3 Variable Import Settings, 4 Unsolicited, 5 Error Handling; wizard 0 Ethernet, 1 Data
// Access Settings, 2 Block Sizes, 3 Variable Import Settings, 4 Data Encoding Settings,
// 5 Unsolicited, 6 Error Handling) and stores it in the entry. Returns 1 with a page, 0
// past the last page or without the device's settings object.
int AssignDevicePage(CDriverPageEntry* entry);

}  // namespace nx::modbus_tcp::pages
