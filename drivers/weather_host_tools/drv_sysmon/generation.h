// The tag made for a picked counter: its address is the counter path, its group the object
// and instance and its name the counter's, with the characters a group or tag name may not
// hold spelt out ("\" as "S_", "." as "D_", "_" as "U_" in groups; "%" as "P_" and "#" as "Q_"
// in names). "Processor(_Total)\% Processor Time" becomes the tag "P_ Processor Time" in the
// group "Processor\U_Total".
#pragma once

#include "common/contract/tag_database_container.h"
#include "drivers/weather_host_tools/drv_sysmon/device_prop.h"

namespace nx::sysmon {

inline constexpr DWORD kGeneratedScanRateMs = 100;
inline constexpr int kMaxDescriptionLength = 64;

// The group path of a counter path: object, a backslash, and the instance (none: nothing).
CString GroupOfCounterPath(const CString& path);

GeneratedTagEntry GeneratedTagFor(const ImportItem& item);

}  // namespace nx::sysmon
