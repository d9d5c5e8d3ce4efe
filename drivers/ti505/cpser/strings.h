// IDs of the 505 serial driver's own texts (strings.cpp); the framework's texts are named in
// drivers/vallib_3/framework_strings.h.
#pragma once

#include "platform/win/types.h"

namespace nx::ti505::strings {

// The information block.
inline constexpr UINT kDriverName = 3500;
// Kept in the table; the driver shows neither.
inline constexpr UINT kNitpMode = 3520;
inline constexpr UINT kTransparentByteMode = 3521;
// The device summary.
inline constexpr UINT kBitOneIsMsb = 4511;
inline constexpr UINT kBitOneIsLsb = 4512;
inline constexpr UINT kSummaryBitOrder = 4513;
inline constexpr UINT kSummaryBitBase = 4515;
// Error replies to a block read.
inline constexpr UINT kBlockReadError = 2502;
inline constexpr UINT kDrumStepBlockReadError = 2503;

}  // namespace nx::ti505::strings
