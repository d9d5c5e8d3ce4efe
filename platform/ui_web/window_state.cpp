/*
 * Turns one window into the JSON object the page draws from. The general fields are read first,
 * then the control, menu, drawing and indicator parts add theirs; the last three keys are left out
 * when there is nothing to show. Windows are named by numbers from the shared WindowIds, so
 * describing a window also numbers it and its parent if they had none yet.
 */
#include "platform/ui_web/window_state.h"

#include <boost/json/array.hpp>
#include <string>
#include <vector>

#include "platform/sync/message_queue.h"
#include "platform/text/utf.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/notify_icon.h"
#include "platform/ui/window_functions.h"
#include "platform/ui_web/control_state.h"
#include "platform/ui_web/drawing_state.h"
#include "platform/ui_web/menu_state.h"
#include "platform/ui_web/window_ids.h"

namespace nx::ui::web {
namespace {

std::string Utf8(const std::u16string& text) { return nx::text::Utf16ToUtf8(text); }

std::u16string WindowText(HWND window) {
  // One character more than the reported length leaves room for the terminating zero; the resize
  // then keeps just the characters copied.
  std::u16string text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, u'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

}  // namespace

boost::json::object DescribeWindow(HWND window, WindowIds& ids) {
  boost::json::object out;
  out["id"] = ids.IdOf(window);
  const auto style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
  const bool child = (style & WS_CHILD) != 0;
  HWND parent = GetParent(window);
  // GetParent gives a child's parent but a top-level window's owner, hence the two keys. 0 means
  // none, as numbers start at 1.
  out[child ? "parent" : "owner"] = parent == nullptr ? 0u : ids.IdOf(parent);
  const std::u16string className = WindowClassName(window);
  out["class"] = Utf8(className);
  out["text"] = Utf8(WindowText(window));
  out["style"] = style;
  out["controlId"] = child ? GetDlgCtrlID(window) : 0;

  RECT rect{};
  GetWindowRect(window, &rect);
  // Only the corner is converted; the size comes from the screen rectangle. A child at screen
  // 110,220 whose parent's client area starts at 100,200 is placed at 10,20.
  POINT origin{rect.left, rect.top};
  if (child && parent != nullptr) ScreenToClient(parent, &origin);
  out["rect"] = {origin.x, origin.y, rect.right - rect.left, rect.bottom - rect.top};
  out["visible"] = (style & WS_VISIBLE) != 0;
  out["enabled"] = (style & WS_DISABLED) == 0;
  out["focus"] = GetFocus() == window;

  DescribeControl(window, className, ids, out);
  // A child window has a control ID where a top-level window has its menu, so GetMenu is not asked
  // for a child.
  if (HMENU bar = child ? nullptr : GetMenu(window); bar != nullptr) out["menu"] = DescribeMenu(bar);
  if (std::vector<DrawRecord> drawn = DrawnOn(window); !drawn.empty()) out["drawing"] = DescribeDrawing(drawn);
  if (std::vector<StatusIndicator> shown = StatusIndicatorsOf(window); !shown.empty()) {
    boost::json::array indicators;
    for (const StatusIndicator& indicator : shown) {
      indicators.emplace_back(boost::json::object{{"icon", indicator.id}, {"tip", Utf8(indicator.tip)}});
    }
    out["indicators"] = std::move(indicators);
  }
  return out;
}

std::u16string WindowClassName(HWND window) {
  WCHAR name[64] = {};
  return std::u16string(name, static_cast<std::size_t>(GetClassNameW(window, name, 64)));
}

}  // namespace nx::ui::web
