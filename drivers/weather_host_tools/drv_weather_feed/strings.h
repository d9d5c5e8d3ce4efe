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

// The pages' warnings and the captions of their message boxes.
inline constexpr UINT kInvalidServiceId = 4501;
inline constexpr UINT kInvalidZipCode = 4502;
inline constexpr UINT kInvalidStationId = 4503;
inline constexpr UINT kSettingsCaption = 4504;
inline constexpr UINT kLocationCaption = 4505;

// The driver's name in its information block.
inline constexpr UINT kDriverName = 4601;
// Tag generation: the channel and device.
inline constexpr UINT kGeneratingTags = 5300;

// The summaries: the line end, the device's headings of the subscriptions (by feed, from
// kSubscriptionHeadings) and its lines.
inline constexpr UINT kLineEnd = 4500;
inline constexpr UINT kSubscriptionHeadings = 4511;
inline constexpr UINT kZipCodeLine = 4560;
inline constexpr UINT kStationIdLine = 4561;
inline constexpr UINT kStationNameLine = 4562;
inline constexpr UINT kStationLocationLine = 4563;
inline constexpr UINT kStationTypeLine = 4564;
inline constexpr UINT kPollRateLine = 4565;
inline constexpr UINT kEnabledLine = 4566;
inline constexpr UINT kUnitTypeLine = 4567;
inline constexpr UINT kTypeLine = 4568;
inline constexpr UINT kPortLine = 4569;
inline constexpr UINT kServiceIdLine = 4550;

}  // namespace nx::weather::strings
