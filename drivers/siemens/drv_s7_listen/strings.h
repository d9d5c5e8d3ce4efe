// IDs of the S7 listener driver's own texts (strings.cpp).
#pragma once

#include "platform/win/types.h"

namespace nx::s7listen::strings {

// The summaries of channels and devices: their line break and their lines.
inline constexpr UINT kLineBreak = 4501;
inline constexpr UINT kSummaryPort = 4502;
inline constexpr UINT kSummaryRack = 4503;
inline constexpr UINT kSummarySlot = 4504;

}  // namespace nx::s7listen::strings
