// IDs of the Ethernet driver's own texts (strings.cpp); the channel object's messages are named
// beside its dialect (driver.cpp), the settings summaries' IDs are the family's
// (common/virel/settings.h).
#pragma once

#include "platform/win/types.h"

namespace nx::virel_tcp::strings {

// The channel object.
inline constexpr UINT kNoClientTable = 1501;
inline constexpr UINT kNoSocket = 1502;
inline constexpr UINT kResolveFailed = 1504;
inline constexpr UINT kBindFailed = 1506;
inline constexpr UINT kLowResources = 1507;

// Replies.
inline constexpr UINT kException = 2500;
inline constexpr UINT kFunctionCode = 2501;
inline constexpr UINT kBadLength = 2502;
inline constexpr UINT kWriteException = 2503;
inline constexpr UINT kBadArray = 2504;
inline constexpr UINT kBadAddress = 2505;

// The driver.
inline constexpr UINT kDriverName = 4502;
inline constexpr UINT kFamilyName = 4503;
inline constexpr UINT kDefaultDeviceId = 4504;
// What a device ID takes, under the ID field.
inline constexpr UINT kDeviceIdHint = 4790;

}  // namespace nx::virel_tcp::strings
