// Dialog, control and help IDs of the PPI driver's Master ID page.
#pragma once

#include "platform/win/types.h"

namespace nx::s7ppi::pages {

inline constexpr UINT kMasterIdWizard = 20061;
inline constexpr UINT kMasterIdProperty = 30061;
inline constexpr DWORD kMasterIdHelp = 2000;

inline constexpr UINT kMasterId = 1000;
inline constexpr UINT kMasterIdSpin = 1001;

}  // namespace nx::s7ppi::pages
