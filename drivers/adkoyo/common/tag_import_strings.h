// IDs of the texts the DirectLOGIC drivers' tag import shares (tag_import_strings.cpp, built
// into each driver module).
#pragma once

#include "platform/win/types.h"

namespace nx::adkoyo::tag_import_strings {

inline constexpr UINT kLowMemory = 6000;
inline constexpr UINT kFileFilter = 6004;
inline constexpr UINT kFileTitle = 6007;

}  // namespace nx::adkoyo::tag_import_strings
