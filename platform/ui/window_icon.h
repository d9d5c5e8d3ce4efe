// Window icons: the large and small icon of a top-level window (WM_SETICON, WM_GETICON). An
// icon "loads" as a bitmap does (gdi.h, LoadBitmapW): its handle records the module and the
// icon's ID, whose picture the module's bitmap table may draw (bitmap_table.h). A window
// keeps the handles it is given; it neither copies nor destroys them.
#pragma once

#include <optional>

#include "platform/ui/gdi.h"
#include "platform/win/types.h"

inline constexpr UINT WM_GETICON = 0x007F;
inline constexpr UINT WM_SETICON = 0x0080;
inline constexpr WPARAM ICON_SMALL = 0;
inline constexpr WPARAM ICON_BIG = 1;

// Null for a name or an ID of 0.
HICON LoadIconW(HINSTANCE module, LPCWSTR name);
// FALSE for an unknown handle.
BOOL DestroyIcon(HICON icon);

namespace nx::ui {

// The module and ID an icon was loaded from; nothing for an unknown or destroyed handle.
std::optional<BitmapSource> IconSourceOf(HICON icon);

}  // namespace nx::ui
