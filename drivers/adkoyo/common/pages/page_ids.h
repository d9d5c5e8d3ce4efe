// Template and control IDs of the DirectLOGIC drivers' tag import page.
#pragma once

#include "platform/win/types.h"

namespace nx::adkoyo::pages {

inline constexpr UINT kImportWizard = 5105;
inline constexpr UINT kImportSheet = 5205;
inline constexpr DWORD kImportHelp = 3000;

inline constexpr UINT kFileEdit = 1000;
inline constexpr UINT kBrowseButton = 1001;
inline constexpr UINT kDescriptionsCheck = 1002;

inline constexpr int kMaxFileChars = 1024;

}  // namespace nx::adkoyo::pages
