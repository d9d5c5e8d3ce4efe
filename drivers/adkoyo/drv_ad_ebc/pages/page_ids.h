// Template, control and help IDs of the EBC driver's device pages: Link Configuration (the link
// watchdog), then Communication Settings (the ports).
#pragma once

#include "platform/win/types.h"

namespace nx::ebc::pages {

inline constexpr UINT kLinkSheet = 5106;
inline constexpr UINT kLinkWizard = 5206;
inline constexpr DWORD kLinkHelp = 3001;
inline constexpr UINT kTimeoutEdit = 1008;
inline constexpr UINT kTimeoutSpin = 1009;
inline constexpr UINT kDisabledRadio = 1010;
inline constexpr UINT kEnabledRadio = 1011;

inline constexpr UINT kCommSheet = 5107;
inline constexpr UINT kCommWizard = 5207;
inline constexpr DWORD kCommHelp = 3002;
inline constexpr UINT kPortEdit = 1014;
inline constexpr UINT kGenerationPortEdit = 1015;
inline constexpr UINT kGenerationPortLabel = 1016;

inline constexpr UINT kWizardOrder[] = {kLinkWizard, kCommWizard};

}  // namespace nx::ebc::pages
