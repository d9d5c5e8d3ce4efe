// A test program that shows a small dialog in the browser (and a message box from it): it serves the page on the
// address and port given (127.0.0.1 and any free port by default), prints "page: <address>" once it listens, and runs
// until it is sent SIGINT or SIGTERM. Browser tests drive it.
//   ui_web_page_demo [PORT]
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/ui/message_box.h"
#include "platform/ui/message_pump.h"
#include "platform/ui/tests/test_windows.h"
#include "platform/ui/ui_thread.h"
#include "platform/ui_web/page_modality.h"
#include "platform/ui_web/page_renderer.h"
#include "platform/ui_web/ui_thread_input.h"
#include "platform/ui_web/web_server.h"
#include "platform/ui_web/window_ids.h"

namespace {

volatile std::sig_atomic_t stop = 0;

constexpr UINT kRemoveButton = 4;
constexpr UINT kAnswerText = 101;

// The demo's dialog: its Remove button asks with a message box and shows the answer.
class DemoDialog : public nx::ui::testing::RecordingWindow {
 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (LOWORD(static_cast<DWORD>(wParam)) == kRemoveButton && HIWORD(static_cast<DWORD>(wParam)) == BN_CLICKED) {
      const int answer = MessageBoxW(m_hWnd, u"Remove the device?", u"Devices", MB_YESNO | MB_ICONQUESTION);
      SetDlgItemTextW(m_hWnd, kAnswerText, answer == IDYES ? u"Removed" : u"Kept");
      return TRUE;
    }
    return RecordingWindow::OnCommand(wParam, lParam);
  }
};

}  // namespace

int main(int argc, char** argv) {
  using namespace nx::ui;
  std::signal(SIGINT, [](int) { stop = 1; });
  std::signal(SIGTERM, [](int) { stop = 1; });
  RegisterUiThread();

  web::WebSettings settings;
  settings.port = argc > 1 ? static_cast<std::uint16_t>(std::atoi(argv[1])) : 0;
  web::WindowIds ids;
  web::UiThreadInput input;
  web::WebServer server(settings, ids, input, nullptr, [](std::string_view line) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  });
  web::PageRenderer renderer(ids, [&server](std::string message) { server.SendToPage(std::move(message)); });

  web::PageModality modality;
  DemoDialog dialog;
  dialog.SetWindowText(u"Device Properties");
  dialog.Add(WC_STATIC, 0, 100, u"Port:");
  dialog.Add(WC_EDIT, WS_TABSTOP, 11, u"502");
  dialog.Add(WC_BUTTON, BS_AUTOCHECKBOX | WS_TABSTOP, 2, u"Use UDP");
  HWND combo = dialog.Add(WC_COMBOBOX, CBS_DROPDOWNLIST | WS_TABSTOP, 3);
  for (const char16_t* item : {u"Holding registers", u"Input registers"})
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  dialog.Add(WC_BUTTON, BS_PUSHBUTTON | WS_TABSTOP, kRemoveButton, u"&Remove...");
  dialog.Add(WC_STATIC, 0, kAnswerText, u"");
  dialog.Add(WC_BUTTON, BS_DEFPUSHBUTTON | WS_TABSTOP, IDOK, u"Apply");
  server.OnPageOpened([&renderer] { PostToUiThread([&renderer] { renderer.SendAllWindows(); }); });

  if (const std::string problem = server.Start(); !problem.empty()) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    return 1;
  }
  std::printf("page: %s\n", server.Address().c_str());
  std::fflush(stdout);
  dialog.SetTimer(1, 200, nullptr);  // wakes the loop to see a signal
  RunMessageLoop([] { return stop != 0; });
  server.Stop();
  return 0;
}
