#include "platform/ui_web/window_state.h"

#include <boost/json/array.hpp>
#include <string>

#include "platform/sync/message_queue.h"
#include "platform/text/utf.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/window_functions.h"
#include "platform/ui_web/window_ids.h"

namespace nx::ui::web {
namespace {

// The items of a list or combo box the page is sent at most; longer lists are list views.
constexpr int kMaxBoxItems = 1000;

std::string Utf8(const std::u16string& text) { return nx::text::Utf16ToUtf8(text); }

std::u16string WindowText(HWND window) {
  std::u16string text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, u'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

// The items of a list box (LB_...) or combo box (CB_...), by their messages.
boost::json::array BoxItems(HWND box, UINT countMessage, UINT lengthMessage, UINT textMessage) {
  boost::json::array items;
  const int count = std::min(static_cast<int>(SendMessageW(box, countMessage, 0, 0)), kMaxBoxItems);
  for (int i = 0; i < count; ++i) {
    const auto length = SendMessageW(box, lengthMessage, static_cast<WPARAM>(i), 0);
    std::u16string text(static_cast<std::size_t>(std::max<LRESULT>(length, 0)) + 1, u'\0');
    SendMessageW(box, textMessage, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
    text.resize(std::char_traits<char16_t>::length(text.data()));
    items.emplace_back(Utf8(text));
  }
  return items;
}

}  // namespace

boost::json::object DescribeWindow(HWND window, WindowIds& ids) {
  boost::json::object out;
  out["id"] = ids.IdOf(window);
  const auto style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
  const bool child = (style & WS_CHILD) != 0;
  HWND parent = GetParent(window);
  out[child ? "parent" : "owner"] = parent == nullptr ? 0u : ids.IdOf(parent);
  const std::u16string className = WindowClassName(window);
  out["class"] = Utf8(className);
  out["text"] = Utf8(WindowText(window));
  out["style"] = style;
  out["controlId"] = child ? GetDlgCtrlID(window) : 0;

  RECT rect{};
  GetWindowRect(window, &rect);
  POINT origin{rect.left, rect.top};
  if (child && parent != nullptr) ScreenToClient(parent, &origin);
  out["rect"] = {origin.x, origin.y, rect.right - rect.left, rect.bottom - rect.top};
  out["visible"] = (style & WS_VISIBLE) != 0;
  out["enabled"] = (style & WS_DISABLED) == 0;
  out["focus"] = GetFocus() == window;

  if (className == WC_BUTTON) {
    out["check"] = SendMessageW(window, BM_GETCHECK, 0, 0);
  } else if (className == WC_LISTBOX) {
    out["items"] = BoxItems(window, LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT);
    out["selection"] = SendMessageW(window, LB_GETCURSEL, 0, 0);
  } else if (className == WC_COMBOBOX) {
    out["items"] = BoxItems(window, CB_GETCOUNT, CB_GETLBTEXTLEN, CB_GETLBTEXT);
    out["selection"] = SendMessageW(window, CB_GETCURSEL, 0, 0);
  }
  return out;
}

std::u16string WindowClassName(HWND window) {
  WCHAR name[64] = {};
  return std::u16string(name, static_cast<std::size_t>(GetClassNameW(window, name, 64)));
}

}  // namespace nx::ui::web
