// A message box as a window of the user-interface layer, for a display that draws windows
// (the page): a dialog window owned by the box's owner with the box's icon (a static with its
// symbol, ID 20), its text (a static, ID 0xFFFF) and one push button per answer, whose
// control ID is the answer. The default button has the focus; the keyboard moves between the
// buttons as in any dialog. Escape, the Cancel command and the close box answer Cancel where
// the box has it (OK where OK is its only button) and are ignored otherwise.
#pragma once

#include <string>

#include "platform/ui/geometry.h"
#include "platform/ui/message_box.h"

namespace nx::ui::web {

inline constexpr int kMessageBoxIconId = 20;
inline constexpr int kMessageBoxTextId = 0xFFFF;

// Shows the box and serves the calling thread's queue until one of its buttons is pressed:
// the thread is never blocked while the box is up. The box's default answer when the loop
// ends without one (WM_QUIT came, or the window was destroyed).
int ShowMessageBoxWindow(const MessageBoxRequest& box);

// A visible child control of a window the page's boxes and dialogs make, at `place` (left,
// top, width, height).
HWND AddWindowControl(HWND window, LPCWSTR className, const std::u16string& text, DWORD style, UINT id, RECT place);

}  // namespace nx::ui::web
