// IDs of the FINS serial driver's own texts (strings.cpp); the framework's texts are named in
// drivers/vallib_3/framework_strings.h. The end codes' messages (2501 to 2513) are those of
// drivers/omron_toyopuc_toshiba/common/fins/fins_end_codes.h, their texts those of
// drivers/omron_toyopuc_toshiba/common/fins/fins_end_code_texts.h.
#pragma once

#include "platform/win/types.h"

namespace nx::omron::fins_ser::strings {

inline constexpr UINT kDriverName = 4502;
inline constexpr UINT kSummaryRequestSize = 4503;
inline constexpr UINT kFamilyName = 4504;
inline constexpr UINT kSummaryMonitorSwitchOn = 4505;
inline constexpr UINT kSummaryMonitorSwitchOff = 4506;

// What a device ID takes, under the ID field.
inline constexpr UINT kDeviceIdHint = 4790;

}  // namespace nx::omron::fins_ser::strings
