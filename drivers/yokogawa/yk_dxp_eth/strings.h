// IDs of the DXP Ethernet driver's own texts (strings.cpp); the texts every recorder driver
// shares are named in drivers/yokogawa/common/recorder/recorder_strings.h.
#pragma once

#include "drivers/yokogawa/common/recorder/recorder_strings.h"
#include "platform/win/types.h"

namespace nx::yokogawa::yk_dxp_eth::strings {

inline constexpr UINT kDriverName = 4500;
inline constexpr UINT kAdminNotAllowed = 2514;
inline constexpr UINT kSummaryUserId = 4516;
inline constexpr UINT kMonitor = recorder::strings::kMonitor;
inline constexpr UINT kSetting = recorder::strings::kSetting;
inline constexpr UINT kSummaryUserFunction = 4519;

}  // namespace nx::yokogawa::yk_dxp_eth::strings
