// The section "Diagnostics" of the server's ini file, where the channel diagnostics window
// and its terminal view keep their settings between openings.
#pragma once

#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

namespace nx::diagnostics {

// A missing key reads as the default; "-1" reads as -1.
int ReadProfileInt(const WCHAR* key, int defaultValue);
void WriteProfileInt(const WCHAR* key, int value);
CString ReadProfileString(const WCHAR* key, const WCHAR* defaultValue);
void WriteProfileString(const WCHAR* key, const WCHAR* value);

}  // namespace nx::diagnostics
