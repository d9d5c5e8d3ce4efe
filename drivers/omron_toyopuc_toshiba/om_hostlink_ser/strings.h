// IDs of the Host Link driver's own texts (strings.cpp); the framework's texts are named in
// drivers/vallib_3/framework_strings.h.
#pragma once

#include "platform/win/types.h"

namespace nx::omron::hostlink::strings {

// The information block.
inline constexpr UINT kDriverName = 4502;
inline constexpr UINT kFamilyName = 4503;
// The device summary.
inline constexpr UINT kSummaryDelay = 4501;
inline constexpr UINT kSummaryMonitorSwitchOn = 4504;
inline constexpr UINT kSummaryMonitorSwitchOff = 4505;
// An address the controller does not have (end code 15 to a read).
inline constexpr UINT kBadAddressInBlock = 2501;

}  // namespace nx::omron::hostlink::strings
