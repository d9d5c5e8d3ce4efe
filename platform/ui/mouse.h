// The mouse as the user interface sees it: which window is at a point of the screen, the
// capture, and the default handling of the buttons beyond the left one. A renderer turns a
// click on the screen into the messages of the window under it (user_input.h does the same
// for tests): WM_xBUTTONDOWN and WM_xBUTTONUP with the point in the window's client area,
// posted to the window that has the capture, else to the window at the point.
#pragma once

#include "platform/ui/geometry.h"
#include "platform/win/types.h"

// The deepest visible window at a point of the screen: the topmost top-level window there,
// then its topmost child there, and so on. Null when none is there.
HWND WindowFromPoint(POINT point);

// The window that gets every mouse message of this thread until ReleaseCapture; returns the
// one that had it. The window losing the capture hears WM_CAPTURECHANGED.
HWND SetCapture(HWND window);
BOOL ReleaseCapture();
HWND GetCapture();

namespace nx::ui {

enum class MouseButton { Left, Right, Middle };

// Posts a press and release (twice for a double click, the second press being
// WM_xBUTTONDBLCLK) of the button at a point of the screen; false when no window is there.
bool PostMouseClick(POINT screenPoint, MouseButton button, bool doubleClick);

// Posts a press of the left button at `from`, a move to `to` and the release there (points
// of the screen), each to the window with the capture, else to the window at the point.
bool PostMouseDrag(POINT from, POINT to);

// Posts a turn of the wheel by `notches` (positive: away from the user) at a point of the
// screen, to the window with the focus, else to the window at the point.
bool PostMouseWheel(POINT screenPoint, int notches);

}  // namespace nx::ui
