// Clipboard formats: the predefined numbers and formats registered by name. A registered
// format keeps its number for the life of the process; the same name in any letter case gives
// the same number, from 0xC000 up (window messages registered by name share these numbers).
#pragma once

#include "platform/win/types.h"

inline constexpr UINT CF_TEXT = 1;
inline constexpr UINT CF_UNICODETEXT = 13;

// 0 for a null or empty name.
UINT RegisterClipboardFormatW(LPCWSTR name);

inline UINT RegisterClipboardFormat(LPCWSTR name) { return RegisterClipboardFormatW(name); }
