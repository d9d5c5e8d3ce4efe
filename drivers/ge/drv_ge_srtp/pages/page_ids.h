// Templates, controls, help contexts and texts of the GE Ethernet driver's device pages.
#pragma once

#include "platform/win/types.h"

namespace nx::ge::srtp::pages {

// Templates: wizard and property forms of the three pages.
inline constexpr UINT kCommWizard = 5106;
inline constexpr UINT kImportWizard = 5107;
inline constexpr UINT kPlcWizard = 5108;
inline constexpr UINT kCommProperty = 5206;
inline constexpr UINT kImportProperty = 5207;
inline constexpr UINT kPlcProperty = 5208;

inline constexpr DWORD kCommHelp = 3000;
inline constexpr DWORD kImportHelp = 3001;
inline constexpr DWORD kPlcHelp = 3002;

// Controls.
inline constexpr UINT kBlockSize = 1000;
inline constexpr UINT kPort = 1002;
inline constexpr UINT kImportFile = 1003;
inline constexpr UINT kBrowse = 1004;
inline constexpr UINT kDescriptions = 1005;
inline constexpr UINT kProgramName = 1006;

// Texts of the file dialog.
inline constexpr UINT kImportFilter = 6004;
inline constexpr UINT kImportTitle = 6007;

}  // namespace nx::ge::srtp::pages
