// IDs of the S7 listener driver's own texts (strings.cpp).
#pragma once

#include "platform/win/types.h"

namespace nx::s7listen::strings {

// The information block.
inline constexpr UINT kDriverName = 4601;
inline constexpr UINT kFamilyName = 4602;

// The event log.
inline constexpr UINT kListenFailed = 1503;

// The summaries of channels and devices: their line break and their lines.
inline constexpr UINT kLineBreak = 4501;
inline constexpr UINT kSummaryPort = 4502;
inline constexpr UINT kSummaryRack = 4503;
inline constexpr UINT kSummarySlot = 4504;

// The device page.
inline constexpr UINT kRackSlotTaken = 4505;

}  // namespace nx::s7listen::strings
