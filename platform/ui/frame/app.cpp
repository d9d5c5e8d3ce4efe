#include "platform/ui/frame/app.h"

#include <atomic>

#include "platform/ui/frame/frame_wnd.h"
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
