#include "platform/ui/notify_icon.h"

#include <algorithm>
#include <mutex>

#include "platform/sync/ordered_mutex.h"
#include "platform/ui/window_events.h"
#include "platform/ui/window_functions.h"
#include "platform/ui/window_messages.h"

namespace {

struct Icon {
  HWND window;
  UINT id;
  UINT callbackMessage;
  std::u16string tip;
};

nx::sync::OrderedMutex g_lock{nx::sync::LockLevel::kUiState};
std::vector<Icon> g_icons;

std::u16string TipOf(const NOTIFYICONDATAW& data) {
  const auto end = std::find(std::begin(data.szTip), std::end(data.szTip) - 1, u'\0');
  return std::u16string(std::begin(data.szTip), end);
}

// Drops the icons whose windows are gone; called with the lock held.
void ForgetDestroyedWindows() {
  std::erase_if(g_icons, [](const Icon& icon) { return !IsWindow(icon.window); });
}

}  // namespace

BOOL Shell_NotifyIconW(DWORD message, NOTIFYICONDATAW* data) {
  if (data == nullptr || !IsWindow(data->hWnd)) return FALSE;
  {
    std::lock_guard lock(g_lock);
    ForgetDestroyedWindows();
    auto found = std::find_if(g_icons.begin(), g_icons.end(),
                              [data](const Icon& icon) { return icon.window == data->hWnd && icon.id == data->uID; });
    switch (message) {
      case NIM_ADD:
        if (found != g_icons.end()) return FALSE;
        g_icons.push_back({data->hWnd, data->uID, (data->uFlags & NIF_MESSAGE) ? data->uCallbackMessage : 0u,
                           (data->uFlags & NIF_TIP) ? TipOf(*data) : std::u16string()});
        break;
      case NIM_MODIFY:
        if (found == g_icons.end()) return FALSE;
        if (data->uFlags & NIF_MESSAGE) found->callbackMessage = data->uCallbackMessage;
        if (data->uFlags & NIF_TIP) found->tip = TipOf(*data);
        break;
      case NIM_DELETE:
        if (found == g_icons.end()) return FALSE;
        g_icons.erase(found);
        break;
      default:
        return FALSE;
    }
  }
  nx::ui::MarkWindowChanged(data->hWnd, nx::ui::kWindowState);
  return TRUE;
}

namespace nx::ui {

std::vector<StatusIndicator> StatusIndicatorsOf(HWND window) {
  std::lock_guard lock(g_lock);
  ForgetDestroyedWindows();
  std::vector<StatusIndicator> shown;
  for (const Icon& icon : g_icons) {
    if (icon.window == window) shown.push_back({icon.window, icon.id, icon.tip});
  }
  return shown;
}

bool ClickStatusIndicator(HWND window, UINT id, bool rightButton) {
  UINT message = 0;
  {
    std::lock_guard lock(g_lock);
    ForgetDestroyedWindows();
    auto found = std::find_if(g_icons.begin(), g_icons.end(),
                              [&](const Icon& icon) { return icon.window == window && icon.id == id; });
    if (found == g_icons.end() || found->callbackMessage == 0) return false;
    message = found->callbackMessage;
  }
  return PostMessageW(window, message, id, rightButton ? WM_RBUTTONUP : WM_LBUTTONUP) != FALSE;
}

}  // namespace nx::ui
