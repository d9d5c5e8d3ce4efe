// IDs of the MELSEC Ethernet driver's own texts (strings.cpp); the framework's texts are named
// in drivers/vallib_3/framework_strings.h.
#pragma once

#include "platform/win/types.h"

namespace nx::mitsubishi::mel_eth::strings {

inline constexpr UINT kRangeRefused = 1503;
inline constexpr UINT kBindFailed = 1507;
inline constexpr UINT kPcNumberError = 1508;
inline constexpr UINT kWriteInRunMode = 2502;
inline constexpr UINT kTextReadFailed = 2503;
inline constexpr UINT kClockSyncFailed = 2504;
inline constexpr UINT kSummaryFirstWordLow = 4601;
inline constexpr UINT kDriverName = 4602;
inline constexpr UINT kEnabled = 4603;
inline constexpr UINT kDisabled = 4604;
inline constexpr UINT kSummaryProtocol = 4605;
inline constexpr UINT kSummaryPort = 4606;
inline constexpr UINT kFamilyName = 4608;
inline constexpr UINT kSummaryInterval = 4609;
inline constexpr UINT kIntervalOutOfRange = 4610;
inline constexpr UINT kSummaryMethod = 4611;
inline constexpr UINT kSummaryAbsoluteTime = 4612;

// What a device ID takes, under the ID field.
inline constexpr UINT kDeviceIdHint = 4790;

}  // namespace nx::mitsubishi::mel_eth::strings
