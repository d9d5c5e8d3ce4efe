// The hidden window that follows changes of the international settings.
#include <mutex>

#include "platform/ui/paint.h"
#include "platform/ui/window.h"
#include "server/model/driver_host/runtime_services.h"
#include "server/ui/controls/intl_settings.h"
#include "server/ui/controls/local_time.h"

namespace nx::controls {
namespace {

constexpr const WCHAR* kClassName = u"__TCN_CLASS__";

class CTimeChangeWnd final : public CWnd {
 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_SETTINGCHANGE) {
      ReloadIntlSettings();
      if (HWND main = nx::model::host::App().GetMainWindow()) ::InvalidateRect(main, nullptr, TRUE);
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

}  // namespace

HWND CreateTimeChangeWindow() {
  static std::once_flag once;
  static CTimeChangeWnd* window = nullptr;
  std::call_once(once, [] {
    // Lives as long as the process: the window answers settings changes until the end.
    window = new CTimeChangeWnd();
    window->CreateEx(0, kClassName, u"", 0, CRect(), nullptr, 0);
    ReloadIntlSettings();
  });
  return window->GetSafeHwnd();
}

}  // namespace nx::controls
