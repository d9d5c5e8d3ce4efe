// Templates and controls of the FINS Ethernet driver's pages: the channel's port, and the
// device's request size and FINS network addresses (wizard and property sheet each).
#pragma once

#include "platform/win/types.h"

namespace nx::omron::fins_eth::pages {

inline constexpr UINT kPortWizard = 20361;
inline constexpr UINT kPortProperty = 30361;
inline constexpr UINT kRequestSizeWizard = 5105;
inline constexpr UINT kRequestSizeProperty = 5205;
inline constexpr UINT kNetworkWizard = 5106;
inline constexpr UINT kNetworkProperty = 5206;

inline constexpr DWORD kChannelHelp = 2000;
inline constexpr DWORD kDeviceHelp = 3000;

inline constexpr UINT kPort = 1000;
inline constexpr UINT kRequestSize = 1003;
inline constexpr UINT kSourceNetwork = 1004;
inline constexpr UINT kSourceNode = 1005;
inline constexpr UINT kDestinationNetwork = 1006;
inline constexpr UINT kDestinationNode = 1007;
inline constexpr UINT kDestinationUnit = 1009;

}  // namespace nx::omron::fins_eth::pages
