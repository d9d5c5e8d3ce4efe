// IDs of the 505 Ethernet driver's own texts (strings.cpp); the framework's texts are named in
// drivers/vallib_3/framework_strings.h.
#pragma once

#include "platform/win/types.h"

namespace nx::ti505::strings {

// The device summary.
inline constexpr UINT kSummaryPort = 4501;
inline constexpr UINT kSummaryProtocol = 4502;
inline constexpr UINT kSummaryRequestSize = 4503;
inline constexpr UINT kSummaryWordBitOrder = 4504;
inline constexpr UINT kSummaryLoopAlarmBitOrder = 4505;
inline constexpr UINT kSummaryBitBase = 4506;
inline constexpr UINT kBitOneIsMsb = 4507;
inline constexpr UINT kBitOneIsLsb = 4508;
inline constexpr UINT kSummaryCampProtocol = 4509;
inline constexpr UINT kTi565Supported = 4511;
inline constexpr UINT kTi565NotSupported = 4512;

}  // namespace nx::ti505::strings
