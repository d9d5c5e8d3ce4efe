// The driver's fields of a scan tag record, kept in its driver area, and the placing of a
// checked address in the framework's read blocks: one block per device, memory class and
// block of the registry's block size (the data block number the second key); a value that
// would cross its block's end, or whose block starts beyond the key's 16 bits, is read on its
// own.
#pragma once

#include <cstdint>

#include "drivers/siemens/drv_s7_tcp/addresses.h"
#include "drivers/siemens/s7_common/tag_info.h"

class CScanTag;

namespace nx::s7tcp {

using s7common::S7TagInfo;

S7TagInfo TagInfoOf(const S7Address& address);

// The record's fields for the address of a device numbered `deviceNumber` by the driver.
void PlaceTag(CScanTag& record, const S7Address& address, int deviceNumber);

}  // namespace nx::s7tcp
