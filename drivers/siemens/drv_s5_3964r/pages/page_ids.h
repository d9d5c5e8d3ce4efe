// The templates, help contexts and wizard order of the 3964R driver's two device pages.
#pragma once

#include <array>

#include "platform/win/types.h"

class CDriverPageEntry;

namespace nx::s5_3964r::pages {

inline constexpr UINT kProtocolSheet = 5105;
inline constexpr UINT kStringSheet = 5106;
inline constexpr UINT kProtocolWizard = 5205;
inline constexpr UINT kStringWizard = 5206;
inline constexpr DWORD kProtocolHelp = 3000;
inline constexpr DWORD kStringHelp = 3001;

inline constexpr std::array<UINT, 2> kWizardOrder{kProtocolWizard, kStringWizard};

// For drv_AssignDevicePropSheet: page 0 Protocol Options, page 1 String Options (the entry
// then owns it); false when the entry asks for neither.
bool AssignDevicePage(CDriverPageEntry* entry);

}  // namespace nx::s5_3964r::pages
