#include "platform/ui/window_icon.h"

// An icon is a bitmap record of the module's picture under the icon's ID.
HICON LoadIconW(HINSTANCE module, LPCWSTR name) { return reinterpret_cast<HICON>(LoadBitmapW(module, name)); }

BOOL DestroyIcon(HICON icon) { return DeleteObject(reinterpret_cast<HGDIOBJ>(icon)); }

namespace nx::ui {

std::optional<BitmapSource> IconSourceOf(HICON icon) { return BitmapSourceOf(reinterpret_cast<HBITMAP>(icon)); }

}  // namespace nx::ui
