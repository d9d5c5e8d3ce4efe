// drv_IsAddressValid and drv_ParseTagAddress of both Toshiba drivers over the address check of
// the device's model (the driver's first model for a device of another), the parsed tag placed
// in its block.
#pragma once

#include "drivers/omron_toyopuc_toshiba/common/toshiba/registers.h"
#include "platform/mfc/cstring.h"

class CDevice;
class CScanTag;

namespace nx::toshiba {

int CheckAddressOfDevice(ToshibaDriver driver, CDevice* device, CString& address, int& dataType, int& access);
int ParseTagOfDevice(ToshibaDriver driver, CScanTag* record);

}  // namespace nx::toshiba
