// Templates and controls of the Toshiba Ethernet driver's device page: the controller's port,
// in the new-device wizard and on the property sheet.
#pragma once

#include "platform/win/types.h"

namespace nx::toshiba::eth::pages {

inline constexpr UINT kPortWizard = 5105;
inline constexpr UINT kPortProperty = 5205;
inline constexpr DWORD kPortHelp = 2000;

inline constexpr UINT kPort = 1000;

}  // namespace nx::toshiba::eth::pages
