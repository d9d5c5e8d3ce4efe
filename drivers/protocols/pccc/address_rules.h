// The data-table address rules of the PLC-5, SLC 500 and MicroLogix models: which file types a
// model has, what each takes (data types, bits, members, arrays), its limits, and the read block
// a valid address belongs to. The syntax is ParsePcccAddress's with kSerialSyntax.
#pragma once

#include <span>
#include <string_view>

#include "drivers/protocols/pccc/address.h"
#include "drivers/protocols/pccc/slc_modules.h"

namespace nx::pccc {

// The device's request size setting: Small gives the shorter read blocks.
enum class RequestSize { Small, Large };

// What the rules read of the device.
struct PcccRulesDevice {
  int model = 0;  // PcccModel
  RequestSize requestSize = RequestSize::Small;
  std::span<const SlcSlot> slots;  // the modular SLC's I/O slots, read for its O and I addresses
};

// Checks `text` (either case). `dataType` comes as the tag's type (-1: Default; a scalar type
// with array dimensions turns into its array form) and leaves as the type the tag gets;
// `writable` comes as -1 (not decided), 1 or 0 and leaves decided; a read/write tag of a
// read-only member gives ReadOnly. `out` is meaningful for Valid only; its readSize, blockStart
// and blockOffset place the tag in its read block.
AddressCode ValidatePcccAddress(std::u16string_view text, const PcccRulesDevice& device, int& dataType, int& writable,
                                PcccAddress& out);

}  // namespace nx::pccc
