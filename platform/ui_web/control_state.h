// The state the page draws of each kind of control, read through the control's messages:
//   Button                    "check"; "picture" for a button that shows a bitmap in place of
//                             its caption: the picture (below), or true where its module does
//                             not draw the bitmap
//   ListBox, ComboBox         "items", "selection"
//   SysTabControl32           "items" (the tabs' texts), "selection"
//   msctls_updown32           "position", "range" [lower, upper]
//   SysListView32             "columns" [{"text","width"}], "count", "top", "rows" (only those
//                             from "top" that fit its height: [[cell, ...], ...]), "selected",
//                             and with a small image list "pictures", each row's image (or
//                             null) where drawn
//   SysTreeView32             "items": the items shown (the top ones and the children of
//                             expanded items), [{"item","level","text","expanded","children",
//                             "selected","picture"}], "picture" the item's image where drawn
//   msctls_statusbar32        "parts" [{"text","right"}]
//   ToolbarWindow32           "buttons" [{"command","image","separator","enabled","checked","tip",
//                             "picture"}]: "tip" the tip of the button's command (empty for
//                             none), "picture" its image from the bar's image list where drawn
//   tooltips_class32          "tools" [{"window","text"}]: the window each tool stands for
//                             (the tool's own window, else the window it is an area of)
// Other classes add nothing. A picture is {"address","left","width","height"}: the picture's
// address (pictures.h) and the part of it to show, from `left` pixels in.
#pragma once

#include <boost/json/object.hpp>
#include <string>

#include "platform/ui/list_view_messages.h"
#include "platform/win/types.h"

namespace nx::ui::web {

class WindowIds;

void DescribeControl(HWND window, const std::u16string& className, WindowIds& ids, boost::json::object& out);

}  // namespace nx::ui::web
