// A window's state as the page draws it, read on the window's thread through the window
// functions: its number and its parent's, class, text, place (in the parent's client area,
// or on the screen for a top-level window), style, control ID, the state of the controls the
// page shows from it (control_state.h), a top-level window's menu bar ("menu", menu_state.h)
// and, for a window that paints itself, its latest drawing ("drawing", drawing_state.h); a
// window with status indicators (notify_icon.h) lists them ("indicators": icon and tip).
#pragma once

#include <boost/json/object.hpp>
#include <string>

#include "platform/win/types.h"

namespace nx::ui::web {

class WindowIds;

boost::json::object DescribeWindow(HWND window, WindowIds& ids);

std::u16string WindowClassName(HWND window);

}  // namespace nx::ui::web
