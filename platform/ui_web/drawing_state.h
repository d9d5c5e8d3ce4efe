// What a self-painting window drew (its device contexts' records, dc.h) as the page replays
// it on a canvas: one object a record, in device coordinates of the window's client area,
//   {"kind":"text"|"fillRect"|"frameRect"|"focusRect"|"rectangle"|"line"|"ellipse"|
//            "polygon"|"polyline"|"bitmap"|"truncated",
//    "rect":[left,top,right,bottom], "clip":[...] (absent: none), and as the kind needs:
//    "text","format","colour","back","opaque","font":{"height","weight","italic",
//    "underline","face"}, "pen":{"style","width","colour"}, "points":[[x,y],...], "dropped",
//    "picture" (of a bitmap its module draws: the picture's address, pictures.h)}
// Colours are "#rrggbb".
#pragma once

#include <boost/json/array.hpp>
#include <vector>

#include "platform/ui/dc.h"

namespace nx::ui::web {

boost::json::array DescribeDrawing(const std::vector<DrawRecord>& records);

}  // namespace nx::ui::web
