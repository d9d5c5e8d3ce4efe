// Templates, help contexts and controls of the CNC Ethernet driver's device pages (wizard and
// property sheet each).
#pragma once

#include "platform/win/types.h"

namespace nx::mitsubishi::mel_cnc_eth::pages {

inline constexpr UINT kWordOrderWizard = 5101;
inline constexpr UINT kWordOrderProperty = 5201;
inline constexpr UINT kNetworkWizard = 5102;
inline constexpr UINT kNetworkProperty = 5202;

inline constexpr DWORD kWordOrderHelp = 2001;
inline constexpr DWORD kNetworkHelp = 2002;

inline constexpr UINT kFirstWordLow = 1001;
inline constexpr UINT kPort = 1002;
inline constexpr UINT kSourceNetwork = 1003;
inline constexpr UINT kSourceStation = 1004;
inline constexpr UINT kDestinationNetwork = 1005;
inline constexpr UINT kDestinationStation = 1006;

}  // namespace nx::mitsubishi::mel_cnc_eth::pages
