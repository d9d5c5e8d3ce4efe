// A stop signal that comes while a dialog opened from the program's loop is up, the program's
// main window asking a question on close (an editor with unsaved edits) and its boxes shown
// for a page no one answers: every loop ends, the dialog cancelled, nothing asked, and the
// program's loop ends by itself.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/sync/current_thread.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/frame/app.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_pump.h"
#include "platform/ui/ui_thread.h"
#include "platform/ui/window.h"
#include "platform/ui_web/page_modality.h"
#include "tools/client_program/client_program.h"

namespace nx::tools {
namespace {

constexpr UINT kDialog = 7201;
constexpr UINT kOpenDialog = 1600;
constexpr UINT kStop = 1601;

constexpr nx::ui::ControlTemplate kButtons[] = {
    {WC_BUTTON, IDOK, u"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, {10, 10, 80, 32}},
    {WC_BUTTON, IDCANCEL, u"Cancel", BS_PUSHBUTTON | WS_TABSTOP, {90, 10, 160, 32}},
};
constexpr nx::ui::DialogTemplate kTemplates[] = {{kDialog, u"Step", {200, 100}, kButtons}};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

// Asks before it closes, and ends the program's loop when it goes.
class AskingMainWindow : public CWnd {
 public:
  AskingMainWindow() { CreateEx(0, u"TestFrame", u"Editor", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0); }
  bool asked = false;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_CLOSE) {
      asked = true;
      MessageBoxW(m_hWnd, u"Update the server first?", u"Editor", MB_YESNO);
      DestroyWindow();
      return 0;
    }
    if (message == WM_DESTROY) PostQuitMessage(0);
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// Sends the process a stop signal once it is up.
class StoppedDialog : public CDialog {
 public:
  StoppedDialog() : CDialog(kDialog) {
    HandleCommand(kStop, [] { ::kill(::getpid(), SIGTERM); });
  }
  BOOL OnInitDialog() override {
    PostMessage(WM_COMMAND, kStop);
    return CDialog::OnInitDialog();
  }
};

TEST(StopSignalsTest, AStopWhileADialogIsUpEndsEveryLoopWithoutAskingAndTheProgramEnds) {
  CWinApp app;
  ASSERT_TRUE(nx::ui::RegisterUiThread());
  AskingMainWindow main;
  app.m_pMainWnd = &main;
  nx::ui::web::PageModality modality;
  CloseMainWindowOnStopSignals();
  StoppedDialog dialog;
  INT_PTR result = 0;
  main.HandleCommand(kOpenDialog, [&] { result = dialog.DoModal(); });
  main.PostMessage(WM_COMMAND, kOpenDialog);

  // Should the loops hang, a quit from here ends them after a while, and the test fails.
  std::atomic<bool> done = false;
  std::atomic<bool> fired = false;
  const DWORD uiThread = GetCurrentThreadId();
  std::thread watchdog([&] {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (!done) {
      fired = true;
      PostThreadMessageW(uiThread, WM_QUIT, 0, 0);
    }
  });
  nx::ui::RunMessageLoop([] { return false; });
  done = true;
  watchdog.join();
  MSG quit;
  while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
  app.m_pMainWnd = nullptr;
  nx::ui::UnregisterUiThread();

  EXPECT_FALSE(fired) << "the loops ended only by the watchdog";
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_FALSE(main.asked) << "no one is there to answer";
}

}  // namespace
}  // namespace nx::tools
