// Drags made in the page: the page sends where a drag with the left button started and where
// it was dropped; the drag runs on the user-interface thread as the user's mouse drag
// (user::DragMouse), so that a splitter's bar moves, and a drag and drop the window starts
// meanwhile (DoDragDrop) is answered with the drop the page made: the pointer over the target
// at its point, then the drop. A drag and drop started otherwise is cancelled.
#pragma once

#include <vector>

#include "platform/ui/drag_drop.h"

namespace nx::ui::web {

// Drags with the left button from `from` in `window`'s client area to `to` in `target`'s,
// on the calling thread; false when either window cannot take it.
bool DragInPage(HWND window, POINT from, HWND target, POINT to);

// The drag answerer of the page (installed by PageModality).
std::vector<DragStep> AnswerPageDrag(COleDataSource& source);

}  // namespace nx::ui::web
