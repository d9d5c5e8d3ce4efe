// IDs of the driver's own texts (strings.cpp); the framework's texts are its own.
#pragma once

#include "platform/win/types.h"

namespace nx::adsdrv::strings {

// The library binding.
inline constexpr UINT kUnableToLoad = 1500;
inline constexpr UINT kUnableToImport = 1501;
inline constexpr UINT kPortOpenFailed = 1502;

// The information block.
inline constexpr UINT kDriverName = 4601;

// The device settings, the symbol file and its watcher.
inline constexpr UINT kFileChangedReflected = 2521;
inline constexpr UINT kWatcherFailed = 2522;
inline constexpr UINT kFileChangedNotReflected = 2523;
inline constexpr UINT kAutoSyncDisclaimer = 2524;
inline constexpr UINT kCompatibilityMapFailed = 2525;
inline constexpr UINT kUnableToOpenFile = 2527;
inline constexpr UINT kLineBreak = 4501;
inline constexpr UINT kMissingElement = 4508;
inline constexpr UINT kXmlParseError = 4509;
inline constexpr UINT kSummaryPort = 4520;
inline constexpr UINT kSummaryDefaultType = 4521;
inline constexpr UINT kSummaryImportType = 4522;
inline constexpr UINT kOffline = 4523;
inline constexpr UINT kOnline = 4524;
inline constexpr UINT kSummaryFileName = 4525;
inline constexpr UINT kSummaryAutoSync = 4526;
inline constexpr UINT kYes = 4527;
inline constexpr UINT kNo = 4528;
inline constexpr UINT kSummaryRespectOpc = 4529;
inline constexpr UINT kSummaryOnlyOpc = 4530;
inline constexpr UINT kSummaryFilterString = 4531;
inline constexpr UINT kTpyFileFilter = 6000;
inline constexpr UINT kTpyBrowseTitle = 6001;

inline constexpr UINT kMemoryAllocationError = 6002;

}  // namespace nx::adsdrv::strings
