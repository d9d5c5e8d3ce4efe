// The FINS serial driver's dialog templates and controls.
#pragma once

#include "platform/win/types.h"

namespace nx::omron::fins_ser::pages {

inline constexpr UINT kRequestSizeWizard = 5105;
inline constexpr UINT kRequestSizeProperty = 5205;
inline constexpr DWORD kDeviceHelp = 3000;
inline constexpr UINT kRequestSize = 1003;

}  // namespace nx::omron::fins_ser::pages
