// The commands the application object handles: the class library's file commands and the
// commands the main window routes to the application.
#pragma once

#include "platform/win/types.h"

namespace nx::app {

inline constexpr UINT ID_FILE_NEW = 0xE100;
inline constexpr UINT ID_FILE_OPEN = 0xE101;
inline constexpr UINT ID_FILE_CLOSE = 0xE102;
inline constexpr UINT ID_FILE_SAVE = 0xE103;
inline constexpr UINT ID_FILE_MRU_FILE1 = 0xE110;
inline constexpr UINT ID_FILE_MRU_FILE16 = 0xE11F;
inline constexpr UINT ID_HELP = 0xE146;

inline constexpr UINT kCmdRestartDde = 20001;
inline constexpr UINT kCmdFileSaveAs = 40001;
inline constexpr UINT kCmdProjectProperties = 40029;
inline constexpr UINT kCmdRestartRuntime = 40040;
inline constexpr UINT kCmdUserLogin = 40041;
inline constexpr UINT kCmdUserManager = 40043;
inline constexpr UINT kCmdUserLogout = 40044;
inline constexpr UINT kCmdClearEventLog = 40046;
inline constexpr UINT kCmdCreateShortcut = 40059;

// The help command's argument: the contents.
inline constexpr UINT HELP_CONTENTS = 3;

}  // namespace nx::app
