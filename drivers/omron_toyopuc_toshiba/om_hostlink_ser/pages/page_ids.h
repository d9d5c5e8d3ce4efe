// Templates and controls of the Host Link driver's one page, "Intercharacter Delay": the wizard
// and the property form share their control IDs.
#pragma once

#include "platform/win/types.h"

namespace nx::omron::hostlink::pages {

inline constexpr UINT kDelayWizard = 5105;
inline constexpr UINT kDelayProperty = 5205;
inline constexpr DWORD kDelayHelp = 2001;

inline constexpr UINT kDelayEdit = 5001;
inline constexpr UINT kDelaySpin = 5002;

}  // namespace nx::omron::hostlink::pages
