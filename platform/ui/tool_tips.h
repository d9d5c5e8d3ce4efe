// The tips of windows that enable tooltips (CWnd::EnableToolTips): each thread shows them in
// one tooltip of its own, owned by the top-level window of the window under the pointer. A
// mouse move over such a window asks it for the tool at the point (OnToolHitTest); a new tool
// replaces the one before in the tooltip and its tip is shown, its text asked of the tool's
// window when given on request; no tool hides the tip.
#pragma once

#include "platform/ui/geometry.h"
#include "platform/win/types.h"

class CWnd;

namespace nx::ui {

void RelayToolTip(CWnd& window, POINT point);

// The tooltip of the calling thread, null before its first tip or once its owner is gone.
HWND ThreadToolTip();

}  // namespace nx::ui
