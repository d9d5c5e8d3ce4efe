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

// Read failures of a tag (the tag's address, the device's name, then the numbers shown).
inline constexpr UINT kReadError = 2500;
inline constexpr UINT kReadSizeMismatch = 2502;
inline constexpr UINT kReadBoundsExceeded = 2504;
inline constexpr UINT kReadNoMemory = 2507;
inline constexpr UINT kReadTypeMismatch = 2510;
inline constexpr UINT kReadFiltered = 2512;
inline constexpr UINT kReadRuntimeFileInvalid = 2515;
inline constexpr UINT kReadNotInFile = 2517;
inline constexpr UINT kReadNotLoaded = 2519;
// Write failures of a tag.
inline constexpr UINT kWriteError = 2501;
inline constexpr UINT kWriteSizeMismatch = 2503;
inline constexpr UINT kWriteBoundsExceeded = 2505;
inline constexpr UINT kWriteNoMemory = 2508;
inline constexpr UINT kWriteTypeMismatch = 2509;
inline constexpr UINT kWriteFiltered = 2511;
inline constexpr UINT kWriteReadOnly = 2513;
inline constexpr UINT kWriteRuntimeFileInvalid = 2516;
inline constexpr UINT kWriteNotInFile = 2518;
inline constexpr UINT kWriteNotLoaded = 2520;
inline constexpr UINT kWriteOutOfRange = 2531;
// A device.
inline constexpr UINT kNoRuntimeInformation = 2528;
inline constexpr UINT kDeviceNotResponding = 2530;
// Tag generation.
inline constexpr UINT kGenerationTypeNotSupported = 2526;
inline constexpr UINT kGenerationSyntaxError = 2529;
inline constexpr UINT kImportNotLoaded = 6003;
inline constexpr UINT kImportDeviceError = 6004;
inline constexpr UINT kImportNotResponding = 6005;

// What a device ID takes, under the ID field.
inline constexpr UINT kDeviceIdHint = 4790;

}  // namespace nx::adsdrv::strings
