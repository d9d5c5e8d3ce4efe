// IDs of the texts both ROC drivers log, show and summarise (strings.cpp holds the texts they
// share; each driver's own table the few that differ: its name and the summary lines it starts
// or ends otherwise).
#pragma once

#include <span>

#include "platform/resources/string_table.h"
#include "platform/win/types.h"

namespace nx::roc::strings {

inline constexpr UINT kTimeSyncFailed = 2500;
inline constexpr UINT kBlockReadFailed = 2501;
inline constexpr UINT kLoginRefused = 2503;
inline constexpr UINT kWriteFailed = 2504;
inline constexpr UINT kInitializationError = 2505;
// The texts filled into 2505, and the reason a parameter table is refused.
inline constexpr UINT kNoGeneralConfiguration = 2506;
inline constexpr UINT kNoLogin = 2507;
inline constexpr UINT kNoVersionText = 2508;
inline constexpr UINT kNoIoMap = 2509;
inline constexpr UINT kTableLineRefused = 2510;
inline constexpr UINT kTableUnreadable = 2511;
inline constexpr UINT kParameterRowRefused = 2512;

inline constexpr UINT kSummaryHostAddress = 4502;
inline constexpr UINT kSummaryHostGroup = 4503;
inline constexpr UINT kSummaryDestinationUnit = 4504;
inline constexpr UINT kSummaryDestinationGroup = 4505;
inline constexpr UINT kSummaryFirstRocHost = 4506;
inline constexpr UINT kSummaryFirstRocGroup = 4507;
inline constexpr UINT kSummarySecondRocHost = 4508;
inline constexpr UINT kSummarySecondRocGroup = 4509;
inline constexpr UINT kSummaryThirdRocHost = 4510;
inline constexpr UINT kSummaryThirdRocGroup = 4511;
inline constexpr UINT kSummaryOperatorId = 4512;
inline constexpr UINT kSummaryDisplayDescriptions = 4514;
inline constexpr UINT kDriverName = 4601;
inline constexpr UINT kFamilyName = 4602;
inline constexpr UINT kIntervalOutOfRange = 4603;
// Tag generation's results and status.
inline constexpr UINT kLowMemory = 6000;
inline constexpr UINT kImportFileInvalid = 6001;
inline constexpr UINT kUnknownError = 6002;
inline constexpr UINT kBuildingProject = 6003;
inline constexpr UINT kGenerationAborted = 6005;
inline constexpr UINT kImportFileNotFound = 6006;
inline constexpr UINT kImportingTags = 6008;
inline constexpr UINT kRecordsetFailed = 6011;
inline constexpr UINT kDeviceNotResponding = 6028;
inline constexpr UINT kFilterImportFile = 6004;
inline constexpr UINT kBrowseTitle = 6007;
inline constexpr UINT kFilterSystemDatabase = 6012;
inline constexpr UINT kSystemDatabaseTitle = 6013;
inline constexpr UINT kFilterMasterFile = 6014;
inline constexpr UINT kSummaryOffline = 6015;
inline constexpr UINT kSummaryProjectFile = 6016;
inline constexpr UINT kSummaryMasterFile = 6017;
inline constexpr UINT kSummaryPermissionsFile = 6018;
inline constexpr UINT kSummaryOnline = 6019;
inline constexpr UINT kSummarySyncDisabled = 6021;
inline constexpr UINT kSummarySyncInterval = 6022;
inline constexpr UINT kSummarySyncDaily = 6023;
inline constexpr UINT kSummaryStoreAndForwardOff = 6024;
inline constexpr UINT kSummaryLocalTime = 6025;
inline constexpr UINT kSummaryUtc = 6026;
inline constexpr UINT kAddressesMustDiffer = 6027;
inline constexpr UINT kAddressRange = 6029;
inline constexpr UINT kSummaryAccessLevelOff = 6030;
inline constexpr UINT kSummaryAccessLevelOn = 6031;
inline constexpr UINT kOperatorIdLength = 6032;

// The texts both drivers share, for each driver's string table to register.
std::span<const resources::StringEntry> SharedTexts();

}  // namespace nx::roc::strings
