// Templates and controls of the TIWAY host adapter driver's pages: the wizard and the property
// forms share their control IDs.
#pragma once

#include "platform/win/types.h"

namespace nx::ti505::tiway_pages {

// The device page "Addressing Options".
inline constexpr UINT kDeviceWizard = 5100;
inline constexpr UINT kDeviceProperty = 5200;
inline constexpr DWORD kDeviceHelp = 2001;
inline constexpr UINT kBitOneIsMsb = 1047;
inline constexpr UINT kBitOneIsLsb = 1048;

}  // namespace nx::ti505::tiway_pages
