// Tooltip controls: the tools (a window, or an ID within a window) with their texts, and the
// largest tip width. A shown tip (TTM_TRACKACTIVATE) is the tooltip's window text; nothing
// is drawn here. A call-back tool's text is asked of its window each time it is needed.
// Deleting the shown tool hides its tip.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/resources/string_table.h"
#include "platform/ui/control_classes.h"
#include "platform/ui/controls.h"
#include "platform/ui/list_view_messages.h"
#include "platform/ui/window_events.h"

namespace nx::ui {
namespace {

// The units TTM_ENUMTOOLSW copies of a tool's text at most, with the terminating zero.
constexpr int kEnumToolTextMax = 80;

struct Tool {
  UINT flags;
  HWND window;
  UINT_PTR id;
  RECT rect;
  std::u16string text;
  bool callback;  // the text is asked of the tool's window
};

bool IsCallback(LPCWSTR text) { return text == LPSTR_TEXTCALLBACKW; }

// A text given as a string ID (below 0x10000) with the module that holds it.
std::u16string TextOf(LPCWSTR text, HINSTANCE module) {
  if (text == nullptr || IsCallback(text)) return u"";
  const auto value = reinterpret_cast<std::uintptr_t>(text);
  if (value < 0x10000) return nx::resources::LoadString(module, static_cast<UINT>(value)).value_or(u"");
  return text;
}

class ToolTipClass final : public WindowClass {
 public:
  LRESULT Handle(WindowRecord& window, UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == TTM_ADDTOOLW || message == TTM_DELTOOLW || message == TTM_UPDATETIPTEXTW) {
      MarkWindowChanged(window.handle, kWindowState);
    }
    const auto* info = reinterpret_cast<const TOOLINFOW*>(lParam);
    switch (message) {
      case TTM_ADDTOOLW: {
        if (!info) return FALSE;
        Tool tool{info->uFlags,
                  info->hwnd,
                  info->uId,
                  info->rect,
                  TextOf(info->lpszText, info->hinst),
                  IsCallback(info->lpszText)};
        if (Tool* existing = Find(info)) {
          *existing = std::move(tool);
        } else {
          m_tools.push_back(std::move(tool));
        }
        return TRUE;
      }
      case TTM_DELTOOLW:
        if (info) std::erase_if(m_tools, [&](const Tool& tool) { return Same(tool, *info); });
        if (Shown() == nullptr && m_shown) {
          m_shown.reset();
          window.text.clear();
          MarkWindowChanged(window.handle, kWindowText);
        }
        return 0;
      case TTM_GETTOOLCOUNT:
        return static_cast<LRESULT>(m_tools.size());
      case TTM_ENUMTOOLSW: {
        auto* out = reinterpret_cast<TOOLINFOW*>(lParam);
        if (!out || wParam >= m_tools.size()) return FALSE;
        const Tool& tool = m_tools[wParam];
        out->uFlags = tool.flags;
        out->hwnd = tool.window;
        out->uId = tool.id;
        out->rect = tool.rect;
        if (out->lpszText) CopyText(tool.callback ? u"" : tool.text, out->lpszText, kEnumToolTextMax);
        return TRUE;
      }
      case TTM_GETTEXTW:
        if (Tool* tool = Find(info); tool && info->lpszText) {
          return CopyText(CurrentText(window, *tool), info->lpszText, static_cast<int>(wParam));
        }
        return 0;
      case TTM_UPDATETIPTEXTW:
        if (Tool* tool = Find(info)) {
          tool->text = TextOf(info->lpszText, info->hinst);
          tool->callback = IsCallback(info->lpszText);
        }
        return 0;
      case TTM_TRACKACTIVATE:
        if (Tool* tool = Find(info); tool && wParam) {
          m_shown = {tool->window, tool->id};
          window.text = CurrentText(window, *tool);
        } else {
          m_shown.reset();
          window.text.clear();
        }
        MarkWindowChanged(window.handle, kWindowText);
        return 0;
      case TTM_GETCURRENTTOOLW: {
        const Tool* tool = Shown();
        auto* out = reinterpret_cast<TOOLINFOW*>(lParam);
        if (tool == nullptr) return FALSE;
        if (out) {
          out->uFlags = tool->flags;
          out->hwnd = tool->window;
          out->uId = tool->id;
          out->rect = tool->rect;
        }
        return TRUE;
      }
      case TTM_SETMAXTIPWIDTH:
        return std::exchange(m_maxWidth, static_cast<int>(lParam));
      case TTM_GETMAXTIPWIDTH:
        return m_maxWidth;
      default:
        return WindowClass::Handle(window, message, wParam, lParam);
    }
  }

  std::unique_ptr<CWnd> MakeWrapper() const override { return std::make_unique<CToolTipCtrl>(); }

 private:
  static bool Same(const Tool& tool, const TOOLINFOW& info) { return tool.window == info.hwnd && tool.id == info.uId; }

  // The tool's text now: a call-back tool asks its window (TTN_GETDISPINFOW).
  static std::u16string CurrentText(const WindowRecord& window, Tool& tool) {
    if (!tool.callback) return tool.text;
    NMTTDISPINFOW ask{};
    ask.hdr = {window.handle, tool.id, TTN_GETDISPINFOW};
    ask.uFlags = tool.flags;
    SendMessageW(tool.window, WM_NOTIFY, tool.id, reinterpret_cast<LPARAM>(&ask));
    ask.szText[std::size(ask.szText) - 1] = 0;
    std::u16string text = ask.lpszText == nullptr ? ask.szText : TextOf(ask.lpszText, ask.hinst);
    if (ask.uFlags & TTF_DI_SETITEM) {
      tool.text = text;
      tool.callback = false;
    }
    return text;
  }

  // The tool whose tip is shown, while it is a tool.
  const Tool* Shown() const {
    if (!m_shown) return nullptr;
    auto found = std::find_if(m_tools.begin(), m_tools.end(), [&](const Tool& tool) {
      return tool.window == m_shown->first && tool.id == m_shown->second;
    });
    return found == m_tools.end() ? nullptr : &*found;
  }

  Tool* Find(const TOOLINFOW* info) {
    if (!info) return nullptr;
    auto found = std::find_if(m_tools.begin(), m_tools.end(), [&](const Tool& tool) { return Same(tool, *info); });
    return found == m_tools.end() ? nullptr : &*found;
  }

  std::vector<Tool> m_tools;
  std::optional<std::pair<HWND, UINT_PTR>> m_shown;  // the window and ID of the shown tool
  int m_maxWidth = -1;
};

}  // namespace

std::unique_ptr<WindowClass> MakeToolTipClass() { return std::make_unique<ToolTipClass>(); }

}  // namespace nx::ui
