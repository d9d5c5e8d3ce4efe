// A popup menu (a context menu, TrackPopupMenu) as a window of the user-interface layer, for a
// display that draws windows (the page): a top-level window of class "#32768" over its owner
// with one push button per command (its control ID the command; a grey one disabled; the
// commands of nested popups follow their popup's text, "Popup > Command") and a line per
// separator. A button chooses its command; Escape, the close box or the owner's window going
// away choose none.
#pragma once

#include "platform/ui/menu.h"

namespace nx::ui::web {

inline constexpr const WCHAR* kPopupMenuClass = u"#32768";

// Shows the menu and serves the calling thread's queue until a command is chosen or the
// menu is dismissed (0).
UINT ShowPopupMenuWindow(HMENU menu, HWND owner);

}  // namespace nx::ui::web
