// IDs of the S7 listener driver's own texts (strings.cpp).
#pragma once

#include "platform/win/types.h"

namespace nx::s7listen::strings {

// The information block.
inline constexpr UINT kDriverName = 4601;
inline constexpr UINT kFamilyName = 4602;

// The event log.
inline constexpr UINT kListenFailed = 1503;
// A controller's frame refused: the controller's address and one of the reasons below.
inline constexpr UINT kFrameRefused = 1505;
inline constexpr UINT kReasonPacketLength = 4510;
inline constexpr UINT kReasonPacketCutOff = 4511;
inline constexpr UINT kReasonUnknownTpdu = 4512;
inline constexpr UINT kReasonBadRequest = 4513;
inline constexpr UINT kReasonRefusedRequest = 4514;
inline constexpr UINT kReasonNotLastUnit = 4515;
inline constexpr UINT kReasonBadJobHeader = 4516;
inline constexpr UINT kReasonNotS7 = 4517;

// The summaries of channels and devices: their line break and their lines.
inline constexpr UINT kLineBreak = 4501;
inline constexpr UINT kSummaryPort = 4502;
inline constexpr UINT kSummaryRack = 4503;
inline constexpr UINT kSummarySlot = 4504;

// The device page.
inline constexpr UINT kRackSlotTaken = 4505;

}  // namespace nx::s7listen::strings
