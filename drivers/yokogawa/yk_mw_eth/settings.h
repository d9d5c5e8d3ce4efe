// The MW100 driver's device settings: the recorder settings without a polling interval, with the
// measuring start, the recording start (kept for the device's life: only records of version 7
// hold it, none is written with it), the PV scaling method (in the record only), records of
// version 9 (the password sealed from version 9 on) and a new device's log-in "admin" with the
// driver's default password. Fields an older record or the XML lacks keep their values.
#pragma once

#include "drivers/yokogawa/common/recorder/recorder_settings.h"

class CCustomProp;
class CTableObj;

namespace nx::yokogawa::yk_mw_eth {

inline constexpr WORD kSettingsVersion = 9;
// The unit's TCP port, which is no setting.
inline constexpr std::uint16_t kUnitPort = 34318;
extern const recorder::RecorderSettingsForm kSettingsForm;

// drv_CreateDeviceCustomProp.
CCustomProp* NewDeviceSettings(CTableObj* device, CCustomProp* source);

}  // namespace nx::yokogawa::yk_mw_eth
