// The templates, controls, texts and help contexts of the system monitor's device pages and
// counter browse dialog.
#pragma once

#include "platform/win/types.h"

namespace nx::sysmon::pages {

inline constexpr UINT kImportWizard = 5105;
inline constexpr UINT kImportSheet = 5205;
inline constexpr UINT kSettingsWizard = 5106;
inline constexpr UINT kSettingsSheet = 5206;
inline constexpr UINT kBrowseDialog = 107;
// Shown by nothing: the credentials for browsing another computer, which is not offered.
inline constexpr UINT kUserChoiceDialog = 109;
inline constexpr UINT kUserLoginDialog = 110;

inline constexpr DWORD kImportHelp = 3000;
inline constexpr DWORD kBrowseHelp = 3001;
inline constexpr DWORD kSettingsHelp = 3002;

// Import page.
inline constexpr UINT kSelectItemsButton = 1003;
// Settings page.
inline constexpr UINT kQuerySizeEdit = 1021;
inline constexpr UINT kQuerySizeSpin = 1022;

// Browse dialog.
inline constexpr UINT kTree = 1004;
inline constexpr UINT kAddButton = 1005;
inline constexpr UINT kRemoveButton = 1006;
inline constexpr UINT kList = 1007;
inline constexpr UINT kRemoveAllButton = 1008;
inline constexpr UINT kRefreshButton = 1010;
inline constexpr UINT kHelpButton = 1011;
inline constexpr UINT kItemCount = 1018;

// User information dialogs.
inline constexpr UINT kLocalUserRadio = 1030;
inline constexpr UINT kSpecificUserRadio = 1031;
inline constexpr UINT kUserNameEdit = 1032;
inline constexpr UINT kPasswordEdit = 1033;

// Context menu commands.
inline constexpr UINT kMenuRemoveSelected = 1001;
inline constexpr UINT kMenuRemoveAll = 1002;
inline constexpr UINT kMenuWhatsThis = 1003;
inline constexpr UINT kMenuAddSelected = 2001;
inline constexpr UINT kMenuRefresh = 2003;

}  // namespace nx::sysmon::pages
