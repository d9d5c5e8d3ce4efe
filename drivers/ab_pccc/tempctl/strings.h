// IDs of the temperature controller driver's own texts (strings.cpp); the framework's texts are
// named in drivers/vallib_3/framework_strings.h.
#pragma once

#include "platform/win/types.h"

namespace nx::tempctl::strings {

// The engine's messages.
inline constexpr UINT kDeviceError = 2516;
inline constexpr UINT kDeviceRecovered = 3501;

// The settings' summary.
inline constexpr UINT kScalingFactorSummary = 4502;
inline constexpr UINT kScalingSummary = 4503;
inline constexpr UINT kEnabled = 4504;
inline constexpr UINT kDisabled = 4505;
inline constexpr UINT kInputTypeSummary = 6017;

// The information block.
inline constexpr UINT kDriverName = 4601;
inline constexpr UINT kFamilyName = 4606;

// The generated tags' groups, in the order of the parameter table's groups.
inline constexpr UINT kFirstGroup = 6010;

}  // namespace nx::tempctl::strings
