// The CX Ethernet driver's device settings: the recorder settings with two tag namings, records
// of version 3 (the password sealed from version 3 on) and a new device's log-in "admin" with
// the driver's default password. Their XML names the user name "Username"; a "Communications"
// element without it logs in as "Admin".
#pragma once

#include "drivers/yokogawa/common/recorder/recorder_settings.h"

class CCustomProp;
class CTableObj;

namespace nx::yokogawa::yk_cx_eth {

inline constexpr WORD kSettingsVersion = 3;
extern const recorder::RecorderSettingsForm kSettingsForm;

// drv_CreateDeviceCustomProp.
CCustomProp* NewDeviceSettings(CTableObj* device, CCustomProp* source);

}  // namespace nx::yokogawa::yk_cx_eth
