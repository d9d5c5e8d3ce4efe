// IDs of the unsolicited PCCC server's own texts (strings.cpp).
#pragma once

#include "platform/win/types.h"

namespace nx::pcccserve::strings {

inline constexpr UINT kDriverName = 4502;
inline constexpr UINT kFamilyName = 4503;
inline constexpr UINT kPortSummary = 4501;
inline constexpr UINT kStartFailed = 1502;
inline constexpr UINT kStarted = 3501;
inline constexpr UINT kStopped = 3502;

}  // namespace nx::pcccserve::strings
