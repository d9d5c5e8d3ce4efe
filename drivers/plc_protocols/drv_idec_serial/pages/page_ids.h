// Template and control IDs of the Idec driver's device page, "Tag Import Settings".
#pragma once

#include "platform/win/types.h"

namespace nx::idec::pages {

inline constexpr UINT kImportWizard = 5105;
inline constexpr UINT kImportSheet = 5205;

inline constexpr UINT kFileEdit = 1001;
inline constexpr UINT kBrowseButton = 1002;
inline constexpr UINT kDescriptionsCheck = 1003;

inline constexpr int kMaxFileChars = 1024;

}  // namespace nx::idec::pages
