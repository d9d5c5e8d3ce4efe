// The DX Ethernet driver's device settings: the recorder settings with the scaling method, the
// naming "Device Tagname (Enhanced)", records of version 6 and a new device's log-in "admin"
// with the driver's default password (its registry value "DefaultPassword").
#pragma once

#include "drivers/yokogawa/common/recorder/recorder_settings.h"

class CCustomProp;
class CTableObj;

namespace nx::yokogawa::yk_dx_eth {

inline constexpr WORD kSettingsVersion = 6;
extern const recorder::RecorderSettingsForm kSettingsForm;

// The password of a new device.
using recorder::DefaultPassword;

// drv_CreateDeviceCustomProp.
CCustomProp* NewDeviceSettings(CTableObj* device, CCustomProp* source);

}  // namespace nx::yokogawa::yk_dx_eth
