// The dialog templates and controls of the FINS serial drivers' request-size page.
#pragma once

#include "platform/win/types.h"

namespace nx::omron::serial_pages {

inline constexpr UINT kRequestSizeWizard = 5105;
inline constexpr UINT kRequestSizeProperty = 5205;
inline constexpr DWORD kDeviceHelp = 3000;
inline constexpr UINT kRequestSize = 1003;

}  // namespace nx::omron::serial_pages
