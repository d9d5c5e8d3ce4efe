// IDs of the GE Ethernet driver's own texts (strings.cpp); the framework's texts are named in
// drivers/vallib_3/framework_strings.h.
#pragma once

#include "platform/win/types.h"

namespace nx::ge::srtp::strings {

// The connection.
inline constexpr UINT kBindFailed = 1504;

// Requests.
inline constexpr UINT kReadError = 1503;
inline constexpr UINT kReadErrorInBlock = 1505;

// Published variables.
inline constexpr UINT kSymbolAbsent = 2500;
inline constexpr UINT kSymbolReadError = 2501;
inline constexpr UINT kSymbolWriteError = 2502;
inline constexpr UINT kSymbolTableError = 2503;
inline constexpr UINT kSymbolArraySize = 2504;
inline constexpr UINT kSymbolIncompatible = 2505;
inline constexpr UINT kSymbolTooLong = 2506;
inline constexpr UINT kSymbolReacquire = 2507;

// Tag generation.
inline constexpr UINT kLowMemory = 6000;

// The driver.
inline constexpr UINT kDriverName = 4601;
inline constexpr UINT kFamilyName = 4504;

// The device summary.
inline constexpr UINT kSummaryCommunications = 4501;
inline constexpr UINT kSummaryImportFile = 4502;
inline constexpr UINT kSummaryDescriptions = 4503;
inline constexpr UINT kSummaryProgramName = 4505;

// What a device ID takes, under the ID field.
inline constexpr UINT kDeviceIdHint = 4790;

}  // namespace nx::ge::srtp::strings
