// Templates and controls of the Toyopuc Ethernet driver's device page: the port of the
// device's link module, in the new-device wizard and on the property sheet.
#pragma once

#include "platform/win/types.h"

namespace nx::toyopuc::eth::pages {

inline constexpr UINT kPortWizard = 5105;
inline constexpr UINT kPortProperty = 5205;
inline constexpr DWORD kPortHelp = 3000;

inline constexpr UINT kPort = 5001;

}  // namespace nx::toyopuc::eth::pages
