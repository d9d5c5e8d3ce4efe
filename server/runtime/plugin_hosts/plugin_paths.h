// Where the plug-in hosts find their files: paths below the program folder.
#pragma once

#include "platform/mfc/cstring.h"

namespace nx::plugins {

// The program folder followed by the relative path ("plugins\x.dll", "help\x.chm").
CString ProgramFilePath(const WCHAR* relativePath);

// Thrown by a host's constructor when its plug-in cannot be used; the host is then absent.
struct PlugInAbsent {};

}  // namespace nx::plugins
