/*
 * Keeps one process-wide pointer to the current application, through which the main window is
 * found, and runs the message loop whose idle calls go to OnIdle.
 */
#include "platform/ui/frame/app.h"

#include <algorithm>
#include <atomic>

#include "platform/ui/display_metrics.h"
#include "platform/ui/frame/frame_wnd.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_pump.h"

namespace {

std::atomic<CWinApp*>& CurrentApp() {
  static std::atomic<CWinApp*> app{nullptr};
  return app;
}

}  // namespace

CWinApp::CWinApp(LPCWSTR appName) : m_pszAppName(appName) { CurrentApp() = this; }

CWinApp::~CWinApp() {
  CWinApp* self = this;
  // Clears the pointer only if it still names this object, so destroying an older application
  // leaves a newer one current.
  CurrentApp().compare_exchange_strong(self, nullptr);
}

BOOL CWinApp::OnIdle(LONG count) {
  if (count == 0) {
    CFrameWnd::IdleUpdateThreadFrames(m_pMainWnd);
  }
  return FALSE;
}

int CWinApp::Run() {
  nx::ui::RunMessageLoop([] { return false; }, [this](LONG count) { return OnIdle(count) != FALSE; });
  return ExitInstance();
}

CWinApp* AfxGetApp() { return CurrentApp(); }

CWnd* AfxGetMainWnd() {
  CWinApp* app = AfxGetApp();
  return app ? app->m_pMainWnd : nullptr;
}

CRect nx::ui::ScreenBelowMainMenuBar() {
  CRect area = ScreenArea();
  CWnd* main = AfxGetMainWnd();
  if (main == nullptr || main->m_hWnd == nullptr || !main->IsWindowVisible() || ::GetMenu(main->m_hWnd) == nullptr) {
    return area;
  }
  CRect window;
  main->GetWindowRect(&window);
  // With the window's top at 100 and MenuBarBottom at 50 the area starts at 150; the clamp keeps
  // that within the screen when the window lies partly outside it.
  area.top = std::clamp(static_cast<int>(window.top) + CurrentDisplayMetrics()->MenuBarBottom(),
                        static_cast<int>(area.top), static_cast<int>(area.bottom));
  return area;
}
