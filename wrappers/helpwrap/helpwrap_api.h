// The one export of the help wrapper "helpwrap.dll".
#pragma once

#include "platform/win/types.h"

namespace helpwrap {

// HTMLHELP (window, help file, command, command data): 1 when a help window was opened,
// else 0.
using HtmlHelpFunction = int (*)(HWND window, const WCHAR* file, UINT command, DWORD_PTR data);
inline constexpr const char* kHtmlHelpExport = "HTMLHELP";

}  // namespace helpwrap
