// IDs of the Opto22 driver's own texts (strings.cpp); the framework's texts (2001 to 2016) are
// its own.
#pragma once

#include "platform/win/types.h"

namespace nx::opto22::strings {

// Messages.
inline constexpr UINT kBindFailed = 1503;
inline constexpr UINT kFileException = 2501;
inline constexpr UINT kImportFieldError = 2502;
inline constexpr UINT kWriteFailed = 2504;
inline constexpr UINT kReadFailed = 2505;
inline constexpr UINT kBlockReadFailed = 2506;
inline constexpr UINT kObjectMissing = 2507;
inline constexpr UINT kUnexpectedData = 2508;
inline constexpr UINT kBatchFailed = 2509;
inline constexpr UINT kMmioPowerUpClearFailed = 2510;
inline constexpr UINT kEnginePowerUpClearFailed = 2511;
inline constexpr UINT kNothingImported = 2512;
inline constexpr UINT kOtherTargets = 2513;
inline constexpr UINT kArraySizeSkipped = 2514;
inline constexpr UINT kArraysSkipped = 2515;
inline constexpr UINT kReadClearSkipped = 2516;
inline constexpr UINT kImporting = 3500;

// The information block.
inline constexpr UINT kDriverName = 4601;
inline constexpr UINT kFamilyName = 4602;

// The settings summary.
inline constexpr UINT kSummaryIoProtocol = 4500;
inline constexpr UINT kSummaryIoPort = 4501;
inline constexpr UINT kSummaryEnginePort = 4503;
inline constexpr UINT kSummaryImportFile = 4504;

// What a device ID takes, under the ID field.
inline constexpr UINT kDeviceIdHint = 4790;

// The import page's browse dialog.
inline constexpr UINT kImportFilter = 4603;
inline constexpr UINT kImportTitle = 4604;

// The communications page's protocol list.
inline constexpr UINT kUdpText = 4605;
inline constexpr UINT kTcpText = 4606;

}  // namespace nx::opto22::strings
