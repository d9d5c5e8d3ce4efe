// The address hooks every FINS driver answers alike, for its dialect and each device's request
// size: the check of an address typed in (rewritten into its canonical form when valid) and
// the scan-tag fields of a tag's stored address (message 2003 when it no longer validates).
#pragma once

#include <cstdint>

#include "drivers/omron_toyopuc_toshiba/common/fins/fins_areas.h"
#include "platform/mfc/cstring.h"

class CDevice;
class CScanTag;

namespace nx::omron {

// The device's model index in the dialect, -1 without one.
int FinsModelOfDevice(const FinsDialect& dialect, CDevice* device);
int CheckFinsTagAddress(const FinsDialect& dialect, CDevice* device, std::uint32_t requestSize, CString& address,
                        int& dataType, int& access);
// 1 when the record's fields are filled, 0 when its address is not valid.
int ParseFinsTagAddress(const FinsDialect& dialect, CScanTag* record, std::uint32_t requestSize);

}  // namespace nx::omron
