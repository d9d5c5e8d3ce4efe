#include "platform/ui/tool_tips.h"

#include "platform/ui/control_messages.h"
#include "platform/ui/window.h"

namespace nx::ui {
namespace {

struct ThreadTip {
  HWND tooltip = nullptr;
  TOOLINFOW tool{};  // the tool shown; hwnd null for none
};

ThreadTip& Current() {
  thread_local ThreadTip tip;
  return tip;
}

HWND TopLevelOf(HWND window) {
  while (window != nullptr && (static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)) & WS_CHILD) != 0) {
    HWND parent = GetParent(window);
    if (parent == nullptr) break;
    window = parent;
  }
  return window;
}

void Hide(ThreadTip& tip) {
  if (tip.tool.hwnd == nullptr) return;
  if (IsWindow(tip.tooltip)) {
    SendMessageW(tip.tooltip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tip.tool));
    SendMessageW(tip.tooltip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tip.tool));
  }
  tip.tool = {};
}

}  // namespace

void RelayToolTip(CWnd& window, POINT point) {
  ThreadTip& tip = Current();
  TOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  const INT_PTR id = window.OnToolHitTest(CPoint(point), &tool);
  if (id == -1) {
    Hide(tip);
    return;
  }
  if (tool.hwnd == nullptr) tool.hwnd = window.GetSafeHwnd();
  tool.uId = static_cast<UINT_PTR>(id);
  if (IsWindow(tip.tooltip) && tip.tool.hwnd == tool.hwnd && tip.tool.uId == tool.uId) return;  // shown already
  Hide(tip);
  HWND owner = TopLevelOf(window.GetSafeHwnd());
  if (!IsWindow(tip.tooltip) || GetParent(tip.tooltip) != owner) {
    if (IsWindow(tip.tooltip)) DestroyWindow(tip.tooltip);
    tip.tooltip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASS, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, 0, 0,
                                  0, 0, owner, nullptr, nullptr, nullptr);
    if (tip.tooltip == nullptr) return;
  }
  if (!SendMessageW(tip.tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool))) return;
  tip.tool = tool;
  tip.tool.lpszText = nullptr;
  SendMessageW(tip.tooltip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tip.tool));
}

HWND ThreadToolTip() {
  ThreadTip& tip = Current();
  if (!IsWindow(tip.tooltip)) {
    tip = {};
  }
  return tip.tooltip;
}

}  // namespace nx::ui
