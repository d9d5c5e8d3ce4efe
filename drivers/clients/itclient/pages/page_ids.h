// Template and control IDs of the driver's device pages and dialogs.
#pragma once

#include "platform/win/types.h"

namespace nx::itclient::pages {

inline constexpr UINT kImportWizard = 5105;
inline constexpr UINT kModeWizard = 5106;
inline constexpr UINT kImportSheet = 5205;
inline constexpr UINT kModeSheet = 5206;
inline constexpr UINT kOptionsDialog = 20691;
inline constexpr DWORD kImportHelp = 3001;
inline constexpr DWORD kModeHelp = 3002;

inline constexpr UINT kMethodList = 1001;
inline constexpr UINT kProjectEdit = 1002;
inline constexpr UINT kProjectButton = 1003;
inline constexpr UINT kCsvEdit = 1004;
inline constexpr UINT kCsvButton = 1005;
inline constexpr UINT kSystemTagsCheck = 1006;
inline constexpr UINT kDescriptionsCheck = 1007;
inline constexpr UINT kPollRadio = 1008;
inline constexpr UINT kNotifyRadio = 1009;
inline constexpr UINT kCombinationRadio = 1010;
inline constexpr UINT kMaxActiveEdit = 1011;
inline constexpr UINT kDeleteInactiveCheck = 1012;
inline constexpr UINT kOptionsButton = 1013;
inline constexpr UINT kNamingList = 1014;
inline constexpr WORD kPicture = 1190;

// The characters of the folder and CSV file edits, and their length.
inline constexpr int kMaxPathChars = 260;
inline constexpr int kMaxActiveDigits = 7;

}  // namespace nx::itclient::pages
