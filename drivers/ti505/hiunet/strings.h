// IDs of the TIWAY host adapter driver's own texts (strings.cpp); the framework's texts are
// named in drivers/vallib_3/framework_strings.h.
#pragma once

#include "platform/win/types.h"

namespace nx::ti505::tiway_strings {

inline constexpr UINT kDriverName = 3000;

// The channel summary.
inline constexpr UINT kSummaryAdapter = 2600;
inline constexpr UINT kSummaryAdapterType = 2601;
inline constexpr UINT kSummaryHostConfig = 2602;
inline constexpr UINT kSummaryMaximumSecondary = 2603;
inline constexpr UINT kSummarySecondary = 2604;
inline constexpr UINT kSummaryMacroStorage = 2605;
inline constexpr UINT kSummaryHiu = 2606;
inline constexpr UINT kSummaryHiuDefaults = 2607;
inline constexpr UINT kSummaryDipSwitches = 2608;
inline constexpr UINT kSummaryModemOperation = 2609;
inline constexpr UINT kSummaryDuplexing = 2610;
inline constexpr UINT kSummaryEncoding = 2611;
inline constexpr UINT kSummaryBaudRate = 2612;
inline constexpr UINT kSummaryDefaultTimeouts = 2613;
inline constexpr UINT kSummaryCtsWait = 2614;
inline constexpr UINT kSummaryTransmitDelay = 2615;
inline constexpr UINT kSummaryNetworkManager = 2616;
inline constexpr UINT kSummaryNetworkManagerDefaults = 2617;
inline constexpr UINT kSummaryAutoRedundantMedia = 2618;
inline constexpr UINT kSummaryAllowHiuDisconnect = 2619;
inline constexpr UINT kSummaryHiuBuffers = 2620;
inline constexpr UINT kSummaryPollDelay = 2622;
inline constexpr UINT kSummaryPollPeriod = 2623;
inline constexpr UINT kSummaryMaximumPollTime = 2624;
inline constexpr UINT kSummaryChannelRetries = 2625;
inline constexpr UINT kSummarySecondaryTurnaround = 2626;
inline constexpr UINT kSummaryRtsCtsDelay = 2627;
inline constexpr UINT kSummaryChannelA = 2628;
inline constexpr UINT kSummaryChannelB = 2629;
inline constexpr UINT kSummaryChannelAvailable = 2630;
// The macro rules' messages are their IDs in macro_edits.h.
// The macro lists' columns.
inline constexpr UINT kColumnMacro = 4539;
inline constexpr UINT kColumnSourceId = 4540;
inline constexpr UINT kColumnSecondary = 4541;
inline constexpr UINT kColumnAddress = 4542;
inline constexpr UINT kColumnTrigger = 4543;
inline constexpr UINT kColumnReissue = 4545;
// The device summary.
inline constexpr UINT kSummaryBitOrder = 4548;

// A request's error messages are formed in request_errors.h (2501 to 2545); the adapter's errors
// acted on by name, and the parts of the messages.
inline constexpr UINT kHiuNotInitialized = 2507;
inline constexpr UINT kSecondaryNoLongerConnected = 2508;
inline constexpr UINT kUnrecognizedCommand = 2509;
inline constexpr UINT kCommandTimeout = 2510;
inline constexpr UINT kMacroLinkError = 2519;
inline constexpr UINT kAdapterNotResponding = 2506;
inline constexpr UINT kConnectFailed = 2516;
inline constexpr UINT kMacroGone = 2518;
inline constexpr UINT kOutsideEditedMacro = 2517;
inline constexpr UINT kSourceIdStepError = 2546;
inline constexpr UINT kBufferStepError = 2547;
inline constexpr UINT kDefineStepError = 2548;
inline constexpr UINT kLinkStepError = 2549;
inline constexpr UINT kInitializingMacros = 3501;
inline constexpr UINT kMacrosInitialized = 3502;
inline constexpr UINT kMacroStepError = 2550;
inline constexpr UINT kDevicePart = 2631;
inline constexpr UINT kChannelPart = 2632;
inline constexpr UINT kStartingAtPart = 2633;
inline constexpr UINT kCommandPart = 2634;

// The enumerations' display texts, each in value order from its first.
inline constexpr UINT kAdapterTypes = 4507;  // UNILINK, TIWAY1
inline constexpr UINT kHostMhiu = 4509;
inline constexpr UINT kHostHiu = 4534;
inline constexpr UINT kHostMhiuEha = 4510;
inline constexpr UINT kHostHiuEha = 4511;
inline constexpr UINT kMacroStorages = 4512;  // Default, 16 KB, 24 KB, Max. available
inline constexpr UINT kModemOperations = 4516;
inline constexpr UINT kDuplexings = 4518;
inline constexpr UINT kEncodings = 4520;
inline constexpr UINT kBaudRates = 4522;  // 110 to 115200
inline constexpr UINT kDisabled = 4535;
inline constexpr UINT kEnabled = 4536;
inline constexpr UINT kYes = 4537;
inline constexpr UINT kNo = 4538;
inline constexpr UINT kBitOneIsMsb = 4549;
inline constexpr UINT kBitOneIsLsb = 4550;

}  // namespace nx::ti505::tiway_strings
