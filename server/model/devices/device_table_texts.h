// The device table's messages, by ID.
#pragma once

#include "platform/win/types.h"

namespace nx::model {

enum DeviceTableTextId : UINT {
  kEvtAddDeviceFailed = 1838,  // no arguments
  kMsgTooManyDevices = 2853,   // channel name
};

}  // namespace nx::model
