// The dialog templates, control IDs and texts of the configuration window's small dialogs in
// the resource file.
#pragma once

#include "platform/win/types.h"

namespace nx::configui {

// Log-in.
inline constexpr UINT kLoginDialog = 211;
inline constexpr int kLoginNameEdit = 1007;
inline constexpr int kLoginPasswordEdit = 9982;
// String-list chooser.
inline constexpr UINT kStringListDialog = 516;
inline constexpr int kStringList = 1359;
inline constexpr int kStringListExtra = 1360;
// Service stop progress.
inline constexpr UINT kServiceProgressDialog = 333;
// Technical support.
inline constexpr UINT kTechSupportDialog = 114;
inline constexpr int kTechSupportText = 1701;
inline constexpr int kTechSupportIcon = 1244;
// Versions of the drivers and plug-ins.
inline constexpr UINT kVersionDialog = 204;
inline constexpr int kVersionDrivers = 1245;
inline constexpr int kVersionPlugins = 1246;

// Texts.
inline constexpr UINT kTextLoginRefused = 2960;
inline constexpr UINT kTextLoginGivenUp = 2961;
inline constexpr UINT kTextSupportFallback = 5000;
inline constexpr UINT kTextVersionColumn = 5134;
inline constexpr UINT kTextNameColumn = 5200;
inline constexpr UINT kTextServiceName = 20010;

}  // namespace nx::configui
