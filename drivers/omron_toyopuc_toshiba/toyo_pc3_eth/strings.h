// IDs of the Toyopuc Ethernet driver's own texts (strings.cpp); the framework's texts are named
// in drivers/vallib_3/framework_strings.h.
#pragma once

#include "platform/win/types.h"

namespace nx::toyopuc::eth::strings {

inline constexpr UINT kBindFailed = 1504;
inline constexpr UINT kDeviceErrorCode = 2500;
inline constexpr UINT kBlockRejected = 2501;
inline constexpr UINT kBadResponse = 2502;
inline constexpr UINT kSummaryPort = 4501;
inline constexpr UINT kDriverName = 4502;
inline constexpr UINT kFamilyName = 4503;
// The statistics tags' names, in the order of their numbers (46001 on).
inline constexpr UINT kFirstStatisticName = 4601;

// What a device ID takes, under the ID field.
inline constexpr UINT kDeviceIdHint = 4790;

}  // namespace nx::toyopuc::eth::strings
