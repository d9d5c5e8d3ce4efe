// IDs of the system monitor's own texts (strings.cpp); the framework's texts (2001 to 2016) are
// its own. The counter messages 2500 to 2509 are named in counter_messages.h.
#pragma once

#include "platform/win/types.h"

namespace nx::sysmon::strings {

// Messages.
inline constexpr UINT kConnectFailed = 1500;
inline constexpr UINT kGenerating = 3500;
inline constexpr UINT kExplainText = 3503;

// The information block.
inline constexpr UINT kDriverName = 4601;

// The device summary.
inline constexpr UINT kSummaryTagCount = 4603;
inline constexpr UINT kSummaryQuerySize = 4604;

// The browse dialog.
inline constexpr UINT kItemIdColumn = 4502;
inline constexpr UINT kRemoveSelectedText = 4505;
inline constexpr UINT kRemoveAllText = 4506;
inline constexpr UINT kAddSelectedText = 4507;
inline constexpr UINT kWhatsThisText = 4509;
inline constexpr UINT kRefreshText = 4510;

// What a device ID takes, under the ID field.
inline constexpr UINT kDeviceIdHint = 4790;

}  // namespace nx::sysmon::strings
