// IDs of the FINS Ethernet driver's own texts (strings.cpp); the framework's texts are named in
// drivers/vallib_3/framework_strings.h. The end codes' messages (2501 to 2513) are those of
// drivers/omron_toyopuc_toshiba/common/fins/fins_end_codes.h, their texts those of
// drivers/omron_toyopuc_toshiba/common/fins/fins_end_code_texts.h.
#pragma once

#include "platform/win/types.h"

namespace nx::omron::fins_eth::strings {

inline constexpr UINT kBindFailed = 1503;
inline constexpr UINT kChannelFromBeta = 2515;
inline constexpr UINT kConflictDeactivated = 2516;
inline constexpr UINT kConflictBox = 2517;
inline constexpr UINT kOlderProject = 2518;
inline constexpr UINT kRunMode = 2519;
inline constexpr UINT kNodeExchangeRefused = 2520;
inline constexpr UINT kDriverName = 4500;
inline constexpr UINT kSummaryPort = 4501;
inline constexpr UINT kSummaryRequestSize = 4503;
inline constexpr UINT kSummarySourceNetwork = 4504;
inline constexpr UINT kSummarySourceNode = 4505;
inline constexpr UINT kSummaryDestinationNetwork = 4506;
inline constexpr UINT kSummaryDestinationNode = 4507;
inline constexpr UINT kFamilyName = 4508;
inline constexpr UINT kSummaryDestinationUnit = 4509;

// What a device ID takes, under the ID field.
inline constexpr UINT kDeviceIdHint = 4790;

}  // namespace nx::omron::fins_eth::strings
