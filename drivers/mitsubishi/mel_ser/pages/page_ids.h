// Templates and controls of the serial MELSEC driver's two device pages, "Bridging" and "32 Bit
// Data": the wizard and the property forms share their control IDs.
#pragma once

#include "platform/win/types.h"

namespace nx::mitsubishi::pages {

inline constexpr UINT kBridgingWizard = 5105;
inline constexpr UINT kBridgingProperty = 5205;
inline constexpr UINT kFirstWordLowWizard = 5106;
inline constexpr UINT kFirstWordLowProperty = 5206;

inline constexpr UINT kNetworkNumber = 1000;
inline constexpr UINT kPcNumber = 1001;
inline constexpr UINT kFirstWordLow = 1000;

inline constexpr DWORD kBridgingHelp = 2001;
inline constexpr DWORD kFirstWordLowHelp = 2000;

}  // namespace nx::mitsubishi::pages
