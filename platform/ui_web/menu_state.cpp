#include "platform/ui_web/menu_state.h"

#include <boost/json/object.hpp>

#include "platform/text/utf.h"

namespace nx::ui::web {

boost::json::array DescribeMenu(HMENU menu, int depth) {
  boost::json::array items;
  int position = 0;
  for (const ShownMenuItem& item : MenuItems(menu)) {
    HMENU popup = GetSubMenu(menu, position++);
    if ((item.state & MF_SEPARATOR) != 0) {
      items.emplace_back(boost::json::object{{"separator", true}});
      continue;
    }
    boost::json::object shown{{"text", nx::text::Utf16ToUtf8(item.text)}};
    if (popup != nullptr) {
      shown["items"] = depth + 1 < kMaxMenuDepth ? DescribeMenu(popup, depth + 1) : boost::json::array();
    } else {
      shown["command"] = item.id;
      shown["grey"] = (item.state & (MF_GRAYED | MF_DISABLED)) != 0;
      shown["checked"] = (item.state & MF_CHECKED) != 0;
      if (!item.tip.empty()) shown["tip"] = nx::text::Utf16ToUtf8(item.tip);
    }
    items.emplace_back(std::move(shown));
  }
  return items;
}

}  // namespace nx::ui::web
