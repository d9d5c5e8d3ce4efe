// IDs of the driver's own texts (strings.cpp); the framework's texts are its own.
#pragma once

#include "platform/win/types.h"

namespace nx::itclient::strings {

// Tag import.
inline constexpr UINT kImportFailed = 2500;
inline constexpr UINT kUnresolvedType = 2501;
inline constexpr UINT kNameConflict = 2502;
// The text takes two strings, the name as imported and then the name given.
inline constexpr UINT kNameChanged = 2503;
inline constexpr UINT kBrowserError = 2504;
inline constexpr UINT kLowResources = 2510;
inline constexpr UINT kAddressTooLong = 2511;
inline constexpr UINT kFileException = 2512;
inline constexpr UINT kImportLowResources = 2513;
// Takes two integers, the record number and then the field number; kReadOnlyValue has the same
// order.
inline constexpr UINT kParseError = 2514;
inline constexpr UINT kReadOnlyValue = 2515;
inline constexpr UINT kFileOpenFailed = 2516;

// The settings summary.
inline constexpr UINT kSummaryProject = 4500;
// Unlike kSummaryProject, this text has no placeholder for a folder, so the two can't be swapped
// without changing the arguments.
inline constexpr UINT kSummaryCurrentProject = 4501;
inline constexpr UINT kSummaryDescriptions = 4502;
inline constexpr UINT kSummaryNoDescriptions = 4503;
inline constexpr UINT kSummarySystemTags = 4504;
inline constexpr UINT kSummaryNoSystemTags = 4505;
inline constexpr UINT kSummaryPoll = 4506;
inline constexpr UINT kSummaryNotify = 4507;
inline constexpr UINT kSummaryCombination = 4508;
inline constexpr UINT kSummaryMaxActiveTime = 4509;
inline constexpr UINT kSummaryDeleteInactive = 4510;
inline constexpr UINT kSummaryKeepInactive = 4511;
inline constexpr UINT kSummaryCsvFile = 4512;
inline constexpr UINT kSummaryNaming = 4513;

// The information block, the hints and the pages.
inline constexpr UINT kDriverName = 4601;
inline constexpr UINT kFamilyName = 4602;
inline constexpr UINT kCurrentSelection = 4603;
inline constexpr UINT kHint = 4604;
inline constexpr UINT kCsvFilter = 4605;
inline constexpr UINT kCsvTitle = 4606;
inline constexpr UINT kMethodProject = 4607;
inline constexpr UINT kMethodCsv = 4608;
// The enum TagNaming in the enclosing namespace has enumerators of the same two names with the
// values 0 and 1. Code in nx::itclient must write strings::kNamingLegacy to get 4609; the bare
// name gives the setting's value 0.
inline constexpr UINT kNamingLegacy = 4609;
inline constexpr UINT kNamingEnhanced = 4610;

}  // namespace nx::itclient::strings
