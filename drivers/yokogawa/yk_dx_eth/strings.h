// IDs of the DX Ethernet driver's own texts (strings.cpp); the texts every recorder driver
// shares are named in drivers/yokogawa/common/recorder/recorder_strings.h.
#pragma once

#include "platform/win/types.h"

namespace nx::yokogawa::yk_dx_eth::strings {

inline constexpr UINT kDriverName = 4500;
inline constexpr UINT kSummaryScaling = 4516;
inline constexpr UINT kDeviceTagnameEnhanced = 2641;
inline constexpr UINT kScaledValue = 2627;
inline constexpr UINT kRawValue = 2628;

}  // namespace nx::yokogawa::yk_dx_eth::strings
