// Template, control and text IDs of the GE serial drivers' device page, "Variable Import
// Settings".
#pragma once

#include "platform/win/types.h"

namespace nx::ge::pages {

inline constexpr UINT kImportWizard = 5207;
inline constexpr UINT kImportSheet = 5208;
inline constexpr DWORD kImportHelp = 3001;

inline constexpr UINT kFileEdit = 1003;
inline constexpr UINT kBrowseButton = 1004;
inline constexpr UINT kDescriptionsCheck = 1005;

// The file dialog's filter and title.
inline constexpr UINT kFileFilter = 6004;
inline constexpr UINT kFileTitle = 6007;

inline constexpr int kMaxFileChars = 1024;

}  // namespace nx::ge::pages
