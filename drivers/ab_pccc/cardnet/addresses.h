// Tag addresses of the card driver: the PCCC address language checked against the driver's
// SLC and PLC-5 file tables, with slot I/O on the modular SLC model, and where a valid tag
// sits in the framework's read blocks.
#pragma once

#include <span>
#include <string_view>

#include "drivers/protocols/pccc/file_table.h"
#include "platform/win/types.h"

namespace nx::cardnet {

// The file tables of the SLC models (0, 1) and of the PLC-5 (2).
std::span<const pccc::PcccFileEntry> SlcFileTable();
std::span<const pccc::PcccFileEntry> Plc5FileTable();

// What a check needs of the device: its model, its request size and, for the modular SLC, its
// slot table.
struct CardAddressDevice {
  int model = 0;
  int requestSize = 230;
  std::span<const pccc::SlcSlot> slots;
};

// Checks `text` in any case. `dataType` comes as the tag's type or -1 and leaves as the type
// the tag gets (arrays in their array form); `writable` likewise (-1: the table decides).
pccc::AddressCode CheckCardAddress(std::u16string_view text, const CardAddressDevice& device, int& dataType,
                                   int& writable, pccc::PcccTableAddress& out);

// The read block a checked tag belongs to: (driver number x 1024 + file number) x 4096 + block.
DWORD BlockKey(int driverNumber, const pccc::PcccTableAddress& address);

}  // namespace nx::cardnet
