// The system's table of time zones, one key per zone under
// HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\Time Zones with the values
// "Display", "Std" and "TZI".
#pragma once

#include "platform/mfc/cstring.h"
#include "platform/win/time_zone.h"

namespace nx::oralink {

// The zone's biases and dates from its "TZI" value (names left empty); false, the zone all
// zero, when the key or the value cannot be read.
bool LoadTimeZoneInformation(const CString& keyName, TIME_ZONE_INFORMATION& zone);

}  // namespace nx::oralink
