// IDs of the Ethernet module driver's own texts (strings.cpp); the framework's texts are named
// in drivers/vallib_3/framework_strings.h.
#pragma once

#include "platform/win/types.h"

namespace nx::ecom::strings {

// The information block.
inline constexpr UINT kDriverName = 4601;
inline constexpr UINT kFamilyName = 4504;
// The endpoint.
inline constexpr UINT kBindFailed = 1503;
// The device ID wizard.
inline constexpr UINT kUtilityTitle = 1504;
inline constexpr UINT kUtilityNotLaunched = 4502;
// The device summary.
inline constexpr UINT kSummaryImportFile = 4500;
inline constexpr UINT kSummaryDescriptions = 4501;
inline constexpr UINT kSummaryPort = 4503;

// What a device ID takes, under the ID field.
inline constexpr UINT kDeviceIdHint = 4790;

}  // namespace nx::ecom::strings
