// IDs of the ping driver's own texts (strings.cpp); the framework's texts (2001 to 2016) are its
// own. 1504 and 1505, the ICMP library's, are named in icmp_library.h.
#pragma once

#include "platform/win/types.h"

namespace nx::ping::strings {

// Messages.
inline constexpr UINT kLowResources = 1506;
inline constexpr UINT kNotResolved = 2500;

// The information block.
inline constexpr UINT kDriverName = 4500;
inline constexpr UINT kFamilyName = 4602;

// The generated tags.
inline constexpr UINT kStatusName = 4501;
inline constexpr UINT kStatusDescription = 4503;
inline constexpr UINT kRoundTripName = 4504;
inline constexpr UINT kRoundTripDescription = 4505;

// What a device ID takes, under the ID field.
inline constexpr UINT kDeviceIdHint = 4790;

}  // namespace nx::ping::strings
