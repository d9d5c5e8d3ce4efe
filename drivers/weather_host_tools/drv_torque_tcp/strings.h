// IDs of the torque-tool driver's own texts (strings.cpp); the framework's texts (2001 to 2016)
// are its own.
#pragma once

#include "platform/win/types.h"

namespace nx::torque::strings {

// Messages.
inline constexpr UINT kBindFailed = 1503;
inline constexpr UINT kReadParseError = 2519;
inline constexpr UINT kReadErrorResponse = 2520;
inline constexpr UINT kWriteParseError = 2521;
inline constexpr UINT kWriteInvalidData = 2523;
inline constexpr UINT kWriteErrorResponse = 2524;
inline constexpr UINT kSubscriptionFailed = 2525;
inline constexpr UINT kLastTighteningRange = 2526;

// The information block.
inline constexpr UINT kDriverName = 4500;
inline constexpr UINT kFamilyName = 4513;

// The settings summary.
inline constexpr UINT kSummaryPort = 4501;
inline constexpr UINT kSummaryVinRevision = 4504;
inline constexpr UINT kSummaryLastRevision = 4505;
inline constexpr UINT kSummaryOldRevision = 4506;
inline constexpr UINT kSummaryPollTime = 4507;
inline constexpr UINT kSummaryKeepAliveTimeout = 4508;
inline constexpr UINT kSummaryKeepAliveAttempts = 4509;
inline constexpr UINT kSummaryDisableOnLtr = 4510;

// What a device ID takes, under the ID field.
inline constexpr UINT kDeviceIdHint = 4790;

}  // namespace nx::torque::strings
