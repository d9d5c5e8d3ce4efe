// IDs of the Triconex driver's own texts (strings.cpp); the framework's (2001 to 2016) are its
// own, and the node's messages are named in node_messages.h.
#pragma once

#include "platform/win/types.h"

namespace nx::triconex::strings {

inline constexpr UINT kBindFailed = 1503;

// The information block.
inline constexpr UINT kDriverName = 4601;
inline constexpr UINT kFamilyName = 4602;
inline constexpr UINT kDefaultAdapter = 4603;

// The pages.
inline constexpr UINT kImportFilter = 4606;
inline constexpr UINT kImportTitle = 4607;
inline constexpr UINT kAdaptersNotDifferent = 4608;
inline constexpr UINT kPrimaryCmMissing = 4609;
inline constexpr UINT kSecondaryCmMissing = 4610;
inline constexpr UINT kCmNotDifferent = 4611;
inline constexpr UINT kImportNodeMissing = 2530;

// The tag import's messages (logged with the file, node, name or item path they name).
inline constexpr UINT kImportBadFormat = 2501;
inline constexpr UINT kImportNodeNotFound = 2502;
inline constexpr UINT kImportOpenFailed = 2503;
inline constexpr UINT kImportNothingAsked = 2504;
inline constexpr UINT kImportNoNode = 2505;
inline constexpr UINT kImportBadName = 2506;
inline constexpr UINT kImportBadItemPath = 2507;
inline constexpr UINT kImportBadBin = 2508;
inline constexpr UINT kImportBadOffset = 2509;

// Summaries.
inline constexpr UINT kRedundancyOn = 4501;
inline constexpr UINT kRedundancyOff = 4502;
inline constexpr UINT kPrimaryAdapterSummary = 4503;
inline constexpr UINT kSecondaryAdapterSummary = 4504;
inline constexpr UINT kPrimaryCmSummary = 4505;
inline constexpr UINT kSecondaryCmSummary = 4506;
inline constexpr UINT kPeriodSummary = 4507;
inline constexpr UINT kTimestampYes = 4508;
inline constexpr UINT kTimestampNo = 4509;
inline constexpr UINT kImportFileSummary = 4510;
inline constexpr UINT kImportNodeSummary = 4511;
inline constexpr UINT kDeviceTagsYes = 4512;
inline constexpr UINT kDeviceTagsNo = 4513;
inline constexpr UINT kDriverTagsYes = 4514;
inline constexpr UINT kDriverTagsNo = 4515;
inline constexpr UINT kSubscriptionSummary = 4516;

}  // namespace nx::triconex::strings
