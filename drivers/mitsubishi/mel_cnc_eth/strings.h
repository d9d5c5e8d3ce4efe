// IDs of the CNC Ethernet driver's own texts (strings.cpp); the framework's texts are named in
// drivers/vallib_3/framework_strings.h.
#pragma once

#include "platform/win/types.h"

namespace nx::mitsubishi::mel_cnc_eth::strings {

inline constexpr UINT kWinsockMissing = 1502;
inline constexpr UINT kWinsockStartFailed = 1503;
inline constexpr UINT kWinsockStopFailed = 1504;
inline constexpr UINT kBindFailed = 1505;
inline constexpr UINT kTextReadFailed = 2501;
inline constexpr UINT kWriteDeviceError = 2502;
inline constexpr UINT kReadDeviceError = 2503;
inline constexpr UINT kWriteFramingError = 2504;
inline constexpr UINT kWriteWrongTransaction = 2505;
inline constexpr UINT kReadFramingError = 2506;
inline constexpr UINT kReadWrongTransaction = 2507;
inline constexpr UINT kWriteConnectionError = 2508;
inline constexpr UINT kReadConnectionError = 2509;
inline constexpr UINT kSummaryFirstWordLow = 4501;
inline constexpr UINT kSummaryPort = 4502;
inline constexpr UINT kSummarySourceNetwork = 4503;
inline constexpr UINT kSummarySourceStation = 4504;
inline constexpr UINT kSummaryDestinationNetwork = 4505;
inline constexpr UINT kSummaryDestinationStation = 4506;
inline constexpr UINT kDriverName = 4601;
inline constexpr UINT kEnabled = 4602;
inline constexpr UINT kDisabled = 4603;
inline constexpr UINT kFamilyName = 4604;

// What a device ID takes, under the ID field.
inline constexpr UINT kDeviceIdHint = 4790;

}  // namespace nx::mitsubishi::mel_cnc_eth::strings
