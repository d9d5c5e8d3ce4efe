// Where a scan tag record of a checked Westronics address is read: an array on its own, a coil
// or register in its area's block of the device. Block keys carry the device (high 8 bits),
// the area digit (next 8; 16 more for the 32-bit ranges, whose registers a block counts in 4
// bytes) and the block's start (low 16). Each driver puts its own fields in the record first.
#pragma once

#include "drivers/plc_protocols/common/westronics/address_check.h"

class CScanTag;

namespace nx::westronics {

void PlaceRecord(const CheckedAddress& address, int deviceNumber, CScanTag& record);

// Bytes of one register of a range of this width.
constexpr unsigned RegisterBytesOf(unsigned width) { return width == 32 ? 4 : 2; }

}  // namespace nx::westronics
