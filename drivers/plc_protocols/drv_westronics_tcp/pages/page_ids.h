// Templates, controls and help numbers of the Ethernet driver's device pages. The wizard and
// the property form of a page share their control IDs.
#pragma once

#include "platform/win/types.h"

namespace nx::westronics_tcp::pages {

// Templates: property form, wizard form, help number.
inline constexpr UINT kTcpIpProperty = 5105;
inline constexpr UINT kTcpIpWizard = 5205;
inline constexpr DWORD kTcpIpHelp = 2001;
inline constexpr UINT kBlocksProperty = 5107;
inline constexpr UINT kBlocksWizard = 5207;
inline constexpr DWORD kBlocksHelp = 2003;
inline constexpr UINT kSettingsProperty = 5108;
inline constexpr UINT kSettingsWizard = 5208;
inline constexpr DWORD kSettingsHelp = 2004;

// TCP/IP.
inline constexpr UINT kPortEdit = 1011;
// Blocks.
inline constexpr UINT kOutputCoilsEdit = 1003;
inline constexpr UINT kInputCoilsEdit = 1004;
inline constexpr UINT kInternalRegistersEdit = 1005;
inline constexpr UINT kHoldingRegistersEdit = 1006;
inline constexpr UINT kOutputCoilsSpin = 1007;
inline constexpr UINT kInputCoilsSpin = 1008;
inline constexpr UINT kInternalRegistersSpin = 1009;
inline constexpr UINT kHoldingRegistersSpin = 1010;

}  // namespace nx::westronics_tcp::pages
