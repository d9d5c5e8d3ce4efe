// Templates, controls and help numbers of the driver's device pages. The wizard and the property
// form of a page share their control IDs.
#pragma once

#include "platform/win/types.h"

namespace nx::udc::pages {

// Templates: property form, wizard form, help number.
inline constexpr UINT kTcpIpProperty = 5101;
inline constexpr UINT kTcpIpWizard = 5201;
inline constexpr DWORD kTcpIpHelp = 2001;
inline constexpr UINT kSettingsProperty = 5102;
inline constexpr UINT kSettingsWizard = 5202;
inline constexpr DWORD kSettingsHelp = 2002;
inline constexpr UINT kBlocksProperty = 5103;
inline constexpr UINT kBlocksWizard = 5203;
inline constexpr DWORD kBlocksHelp = 2003;

// TCP/IP.
inline constexpr UINT kPort = 1001;
// Settings.
inline constexpr UINT kFirstWordLow = 1002;
// Blocks.
inline constexpr UINT kInternalRegistersEdit = 1003;
inline constexpr UINT kHoldingRegistersEdit = 1004;
inline constexpr UINT kInternalRegistersSpin = 1005;
inline constexpr UINT kHoldingRegistersSpin = 1006;

}  // namespace nx::udc::pages
