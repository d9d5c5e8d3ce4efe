// IDs of the weather driver's own texts (strings.cpp).
#pragma once

#include "platform/win/types.h"

namespace nx::weather::strings {

// A failed fetch: the feed, its path (the Service ID masked), the device and the detail.
inline constexpr UINT kFeedFailedOnChannelDevice = 1504;
inline constexpr UINT kFeedFailedOnDevice = 1505;
// The details of a failed exchange (28.104's statuses 1 to 7).
inline constexpr UINT kSocketError = 1506;
inline constexpr UINT kNoConnection = 1507;
inline constexpr UINT kConnectTimedOut = 1508;
inline constexpr UINT kNotResponding = 1509;
inline constexpr UINT kXmlParseError = 1510;
inline constexpr UINT kMissingElement = 1511;
inline constexpr UINT kNoData = 1512;
inline constexpr UINT kBindFailed = 1503;

// The driver's name in its information block.
inline constexpr UINT kDriverName = 4601;
// Tag generation: the channel and device.
inline constexpr UINT kGeneratingTags = 5300;

// The summary of the channel's Service ID.
inline constexpr UINT kLineEnd = 4500;
inline constexpr UINT kServiceIdLine = 4550;

}  // namespace nx::weather::strings
