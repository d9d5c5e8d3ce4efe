// Templates and controls of the 505 serial driver's one page, "Addressing Options": the wizard
// and the property form share their control IDs.
#pragma once

#include "platform/win/types.h"

namespace nx::ti505::pages {

inline constexpr UINT kAddressingWizard = 5105;
inline constexpr UINT kAddressingProperty = 5205;

// Bit order (first button: the first bit is the most significant) and numbering base (first
// button: from 0).
inline constexpr UINT kBitMsb = 1004;
inline constexpr UINT kBitLsb = 1005;
inline constexpr UINT kZeroBased = 1010;
inline constexpr UINT kOneBased = 1011;

}  // namespace nx::ti505::pages
