// Templates and controls of the 505 Ethernet driver's device pages: Communications (wizard and
// property sheet), Addressing Options (both) and 505 Protocol (the wizard's only).
#pragma once

#include "platform/win/types.h"

namespace nx::ti505::pages {

inline constexpr UINT kCommunicationsWizard = 5105;
inline constexpr UINT kCommunicationsProperty = 5205;
inline constexpr UINT kAddressingWizard = 5106;
inline constexpr UINT kAddressingProperty = 5206;
inline constexpr UINT kProtocolWizard = 5107;

inline constexpr UINT kPort = 1000;
inline constexpr UINT kTransport = 1001;  // "UDP", "TCP/IP"
inline constexpr UINT kTi565 = 1002;
inline constexpr UINT kRequestSize = 1003;
inline constexpr UINT kCampForm = 1012;  // "CAMP", "CAMP+Packed Task Code"

// Radio pairs, the first button for the value 0.
inline constexpr UINT kWordBitMsb = 1004;
inline constexpr UINT kWordBitLsb = 1005;
inline constexpr UINT kLoopAlarmBitMsb = 1008;
inline constexpr UINT kLoopAlarmBitLsb = 1009;
inline constexpr UINT kZeroBased = 1010;
inline constexpr UINT kOneBased = 1011;

}  // namespace nx::ti505::pages
