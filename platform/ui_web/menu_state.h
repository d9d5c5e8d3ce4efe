// A menu as the page draws it: its items in order, each
//   {"text":..., "command":C, "grey":bool, "checked":bool}   a command
//   {"separator":true}
//   {"text":..., "items":[...]}                              a popup
// Popups nest at most kMaxMenuDepth deep.
#pragma once

#include <boost/json/array.hpp>

#include "platform/ui/menu.h"

namespace nx::ui::web {

inline constexpr int kMaxMenuDepth = 8;

boost::json::array DescribeMenu(HMENU menu, int depth = 0);

}  // namespace nx::ui::web
