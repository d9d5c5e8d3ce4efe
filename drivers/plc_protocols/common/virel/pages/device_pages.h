// The Virel drivers' device pages over a device settings object (`Prop`, CVirelDeviceProp or
// CVirelTcpDeviceProp): Ethernet (the TCP port, 0-65535, changed also while the device is in
// use), Block Sizes (coils and inputs 8-1024 stored as multiples of 8, registers 1-120) and
// Data Encoding (first word low; the serial driver's tag import file with its browse button).
// A driver lists its pages in order; each page's wizard form steps through that order.
#pragma once

#include <span>

#include "common/contract/driver_page_entry.h"
#include "drivers/plc_protocols/common/virel/pages/control_ids.h"

namespace nx::virel::pages {

enum class DevicePageKind { Ethernet, BlockSizes, DataEncoding, DataEncodingWithImport };

struct DevicePageEntry {
  DevicePageKind kind;
  PageIds ids;
};

// Makes the page of the entry's index among `pages` (it stores itself in the entry): 1 when
// made, 0 for an index past the list or an entry without the driver's settings object.
int AssignSerialDevicePage(CDriverPageEntry* entry, std::span<const DevicePageEntry> pages);
int AssignEthernetDevicePage(CDriverPageEntry* entry, std::span<const DevicePageEntry> pages);

}  // namespace nx::virel::pages
