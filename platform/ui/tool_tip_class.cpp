// Tooltip controls: the tools (a window, or an ID within a window) with their texts, and the
// largest tip width. Nothing is shown here, so showing, hiding and tracking a tip change
// nothing.
#include <algorithm>
#include <vector>

#include "platform/ui/control_classes.h"
#include "platform/ui/controls.h"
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
};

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
        Tool tool{info->uFlags, info->hwnd, info->uId, info->rect, info->lpszText ? info->lpszText : u""};
        if (Tool* existing = Find(info)) {
          *existing = std::move(tool);
        } else {
          m_tools.push_back(std::move(tool));
        }
        return TRUE;
      }
      case TTM_DELTOOLW:
        if (info) std::erase_if(m_tools, [&](const Tool& tool) { return Same(tool, *info); });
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
        if (out->lpszText) CopyText(tool.text, out->lpszText, kEnumToolTextMax);
        return TRUE;
      }
      case TTM_GETTEXTW:
        if (const Tool* tool = Find(info); tool && info->lpszText) {
          return CopyText(tool->text, info->lpszText, static_cast<int>(wParam));
        }
        return 0;
      case TTM_UPDATETIPTEXTW:
        if (Tool* tool = Find(info)) tool->text = info->lpszText ? info->lpszText : u"";
        return 0;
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

  Tool* Find(const TOOLINFOW* info) {
    if (!info) return nullptr;
    auto found = std::find_if(m_tools.begin(), m_tools.end(), [&](const Tool& tool) { return Same(tool, *info); });
    return found == m_tools.end() ? nullptr : &*found;
  }

  std::vector<Tool> m_tools;
  int m_maxWidth = -1;
};

}  // namespace

std::unique_ptr<WindowClass> MakeToolTipClass() { return std::make_unique<ToolTipClass>(); }

}  // namespace nx::ui
