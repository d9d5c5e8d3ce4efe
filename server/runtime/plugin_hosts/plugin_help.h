// Help that a plug-in opens through its callback, from the host's help file.
#pragma once

#include "platform/win/types.h"

namespace nx::plugins {

// A ".chm" file through the server's HTML help binding (command 1: the context `data`;
// anything else: the file's topic; message 1908 when it cannot be shown), a ".hlp" file
// through WinHelp, anything else a beep.
void ShowPlugInHelp(HWND window, const WCHAR* helpPath, UINT command, DWORD data);

}  // namespace nx::plugins
