// The templates, controls and help contexts of the driver's channel pages.
#pragma once

#include "platform/win/types.h"

namespace nx::opclink::pages {

inline constexpr UINT kServerWizard = 20796;
inline constexpr UINT kConnectionWizard = 20797;
inline constexpr UINT kServerSheet = 30796;
inline constexpr UINT kConnectionSheet = 30797;

inline constexpr UINT kProgIdEdit = 1001;
inline constexpr UINT kConnectionTypeList = 1002;
inline constexpr UINT kStatusEdit = 1003;
inline constexpr UINT kRetryEdit = 1004;
inline constexpr UINT kMachineEdit = 1019;
inline constexpr UINT kSelectServerButton = 1025;
inline constexpr UINT kRetrySpin = 1040;
inline constexpr UINT kStatusSpin = 1041;
inline constexpr UINT kBitmap = 1190;

inline constexpr DWORD kServerHelp = 2000;
inline constexpr DWORD kConnectionHelp = 2002;

inline constexpr UINT kMinRetryS = 5;
inline constexpr UINT kMaxRetryS = 600;
inline constexpr UINT kMinStatusS = 5;
inline constexpr UINT kMaxStatusS = 30;

}  // namespace nx::opclink::pages
