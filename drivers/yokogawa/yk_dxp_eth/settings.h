// The DXP Ethernet driver's device settings: the recorder settings with the user ID and the
// user function the DXP logs in with, two tag namings, records of version 5 and a new device's
// log-in "user" without a password. Their XML is the recorder form with the elements "UserID"
// and "UserFunction".
#pragma once

#include "drivers/yokogawa/common/recorder/recorder_settings.h"

class CCustomProp;
class CTableObj;

namespace nx::yokogawa::yk_dxp_eth {

inline constexpr WORD kSettingsVersion = 5;
extern const recorder::RecorderSettingsForm kSettingsForm;

// drv_CreateDeviceCustomProp.
CCustomProp* NewDeviceSettings(CTableObj* device, CCustomProp* source);

}  // namespace nx::yokogawa::yk_dxp_eth
