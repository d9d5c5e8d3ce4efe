// Invalidation and painting. A window whose client area is invalidated is painted (sent
// WM_PAINT) when its thread's queue has nothing else to dispatch, or at once by
// UpdateWindow. Painting validates the window: a CPaintDC does (dc.h), and so does the
// default handling of WM_PAINT.
#pragma once

#include "platform/ui/geometry.h"
#include "platform/win/types.h"

// A null rectangle invalidates the whole client area. `erase` is kept for the painter.
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
// A null rectangle validates the whole client area.
BOOL ValidateRect(HWND window, const RECT* rect);
// The smallest rectangle around the invalid part; FALSE (and an empty rectangle) when the
// window is valid.
BOOL GetUpdateRect(HWND window, LPRECT rect, BOOL erase);
// Sends WM_PAINT at once when the window is invalid.
BOOL UpdateWindow(HWND window);

namespace nx::ui {

// Sends WM_PAINT to the first invalid window of the calling thread; false when none is.
bool PaintNextInvalidWindow();

}  // namespace nx::ui
