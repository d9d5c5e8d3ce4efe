// IDs of the driver's own texts (strings.cpp); the framework's texts are its own.
#pragma once

#include "platform/win/types.h"

namespace nx::focas_tcp::strings {

// Messages of the library binding and the requests.
inline constexpr UINT kLibraryNotStarted = 1500;
inline constexpr UINT kNoSlaveResources = 2500;
inline constexpr UINT kNoUnsolicitedLibrary = 2501;
// 2521-2538: a slave device's connect failures, by step (slave_session.h).
inline constexpr UINT kSocketError = 2570;
inline constexpr UINT kServerShutdown = 2571;
inline constexpr UINT kPowerUp = 2573;
inline constexpr UINT kPowerDown = 2576;
inline constexpr UINT kServerNotRunning = 2574;
inline constexpr UINT kServerLaunchFailed = 2575;
inline constexpr UINT kUnsolicitedStarted = 3500;
inline constexpr UINT kServerLaunched = 3501;
inline constexpr UINT kAreaOrder = 2539;
inline constexpr UINT kAreaEndBeforeStart = 2540;
inline constexpr UINT kAreaTooLarge = 2541;
inline constexpr UINT kNoHandle = 2550;
inline constexpr UINT kNoTimeout = 2551;
inline constexpr UINT kReadException = 2552;
inline constexpr UINT kReadError = 2553;
inline constexpr UINT kWriteException = 2554;
inline constexpr UINT kWriteError = 2555;
inline constexpr UINT kVacantMacros = 2556;

// The information block.
inline constexpr UINT kDriverName = 4601;
inline constexpr UINT kFamilyName = 4602;

// The settings summary.
inline constexpr UINT kSummaryPort = 4603;
inline constexpr UINT kSummaryRequestSize = 4604;
inline constexpr UINT kSummarySlave = 4605;
inline constexpr UINT kSummaryServerPort = 4606;
inline constexpr UINT kSummaryMemoryType = 4607;
inline constexpr UINT kSummaryStartAddress = 4608;
inline constexpr UINT kSummaryRetries = 4609;
inline constexpr UINT kSummaryTimeout = 4610;
inline constexpr UINT kSummaryAliveTime = 4611;
inline constexpr UINT kSummaryAreaCount = 4612;
inline constexpr UINT kSummaryAreaType = 4613;
inline constexpr UINT kSummaryAreaStart = 4614;
inline constexpr UINT kSummaryAreaEnd = 4615;

// What a device ID takes, under the ID field.
inline constexpr UINT kDeviceIdHint = 4790;

}  // namespace nx::focas_tcp::strings
