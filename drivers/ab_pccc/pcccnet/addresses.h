// Tag addresses of the Ethernet PCCC driver: the PCCC address language checked against the
// network file tables of its two models, with slot I/O on the SLC 5/05, and where a valid tag
// sits in the framework's read blocks.
#pragma once

#include <span>
#include <string_view>

#include "drivers/protocols/pccc/file_table.h"
#include "platform/win/types.h"

class CDevice;

namespace nx::pcccnet {

// What a check needs of the device.
struct EthAddressDevice {
  int model = 0;
  int requestSize = 512;
  pccc::SlcSlotTable slots{};
};

// The device's model and settings; defaults for a null device or one without settings.
EthAddressDevice AddressDeviceOf(CDevice* device);

// Checks `text` in any case. `dataType` comes as the tag's type or -1 and leaves as the type
// the tag gets (arrays in their array form); `writable` likewise (-1: the table decides).
pccc::AddressCode CheckEthAddress(std::u16string_view text, const EthAddressDevice& device, int& dataType,
                                  int& writable, pccc::PcccTableAddress& out);

// The read block a checked tag belongs to: (driver number x 1024 + file number) x 4096 + block.
DWORD BlockKey(int driverNumber, const pccc::PcccTableAddress& address);

}  // namespace nx::pcccnet
