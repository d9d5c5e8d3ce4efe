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

// The driver.
inline constexpr UINT kDriverName = 4601;
inline constexpr UINT kFamilyName = 4504;

// The device summary.
inline constexpr UINT kSummaryCommunications = 4501;
inline constexpr UINT kSummaryImportFile = 4502;
inline constexpr UINT kSummaryDescriptions = 4503;
inline constexpr UINT kSummaryProgramName = 4505;

}  // namespace nx::ge::srtp::strings
