// IDs of the driver's own texts (strings.cpp); the framework's texts are named in
// drivers/vallib_3/framework_strings.h.
#pragma once

#include "platform/win/types.h"

namespace nx::opclink::strings {

// Messages.
inline constexpr UINT kConnectFailed = 2500;
// The values are written out one by one, with gaps (2509 and 2510 have no name here), so adding or
// removing a line leaves the other IDs as they are. Each value has to stay equal to the number its
// text carries in the string table.
inline constexpr UINT kReconnectShutdown = 2501;
inline constexpr UINT kReconnectWatchdog = 2502;
inline constexpr UINT kReconnectStatus = 2503;
inline constexpr UINT kAddGroupFailed = 2504;
inline constexpr UINT kAddGroupFailedText = 2505;
inline constexpr UINT kNoItemManagement = 2506;
inline constexpr UINT kNoCallback = 2507;
inline constexpr UINT kAddItemFailed = 2508;
// A write can fail at two points, and the names keep them apart for both OPC versions. The engine
// tests see "Item error" in the text when the request itself is refused and "Callback item error"
// when the completion brings the failure.
inline constexpr UINT kWrite10Failed = 2511;
inline constexpr UINT kWrite10CallbackError = 2514;
inline constexpr UINT kWrite20Failed = 2515;
inline constexpr UINT kWrite20CallbackError = 2518;
inline constexpr UINT kImportNotValidated = 2519;
inline constexpr UINT kImportArray = 2520;
inline constexpr UINT kImportType = 2521;
inline constexpr UINT kAddWatchdogFailed = 2522;
inline constexpr UINT kUnsupportedType = 2523;
inline constexpr UINT kReadTimeout = 2524;
inline constexpr UINT kWriteTimeout = 2525;
inline constexpr UINT kWorkerLeft = 2526;
// This one lies 1000 above the run that starts at 2500. The engine tests expect its text to report
// a success, "Successfully added watchdog item", and not a failure.
inline constexpr UINT kWatchdogAdded = 3500;

// Texts.
inline constexpr UINT kDriverName = 4502;
inline constexpr UINT kContextInProc = 4504;
inline constexpr UINT kContextLocal = 4505;
inline constexpr UINT kContextAny = 4506;
inline constexpr UINT kModeException = 4507;
inline constexpr UINT kModePoll = 4508;
inline constexpr UINT kLocalMachine = 4509;
inline constexpr UINT kRemoteMachine = 4510;
inline constexpr UINT kNetwork = 4511;
inline constexpr UINT kBrowseConnectFailed = 4512;
inline constexpr UINT kBrowseNoInterface = 4513;
inline constexpr UINT kBrowseNoGroup = 4514;
inline constexpr UINT kBrowseNoItemManagement = 4515;
inline constexpr UINT kAccessReadable = 4518;
inline constexpr UINT kAccessWriteable = 4519;
inline constexpr UINT kAccessEither = 4520;
inline constexpr UINT kNoProgId = 4522;
inline constexpr UINT kBrowseError = 4524;
inline constexpr UINT kRefresh = 4525;
inline constexpr UINT kOwnProgId = 4526;
inline constexpr UINT kBadMachineAddress = 4527;
inline constexpr UINT kFunctionError = 4528;
// Summary lines.
inline constexpr UINT kSummaryProgId = 4600;
inline constexpr UINT kSummaryMachine = 4601;
inline constexpr UINT kSummaryConnectionType = 4602;
inline constexpr UINT kSummaryRetry = 4603;
inline constexpr UINT kSummaryStatus = 4604;
inline constexpr UINT kSummaryGroupName = 4605;
inline constexpr UINT kSummaryUpdateMode = 4606;
inline constexpr UINT kSummaryUpdateRate = 4607;
inline constexpr UINT kSummaryDeadband = 4608;
inline constexpr UINT kSummaryLanguage = 4610;
inline constexpr UINT kSummaryMaxRead = 4611;
inline constexpr UINT kSummaryMaxWrite = 4612;
inline constexpr UINT kSummaryReadTimeout = 4613;
inline constexpr UINT kSummaryWriteTimeout = 4614;
inline constexpr UINT kSummaryWatchdogOn = 4615;
inline constexpr UINT kSummaryWatchdogOff = 4616;
inline constexpr UINT kSummaryWatchdogItem = 4617;
inline constexpr UINT kSummaryWatchdogPeriods = 4618;
// These two carry on from kFunctionError (4528) although they stand behind the summary lines,
// whose numbers end at 4618. Look here too before giving a new text a number after 4528.
inline constexpr UINT kItemError = 4529;
inline constexpr UINT kUnknown = 4530;

// What a device ID takes, under the ID field.
inline constexpr UINT kDeviceIdHint = 4790;

}  // namespace nx::opclink::strings
