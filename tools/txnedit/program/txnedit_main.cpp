// The program "txnedit", the user-configurable driver's transaction editor: started by the
// driver as `txnedit <device swap path> <server instance>`. SIGTERM and SIGINT close its window.
#include "platform/service/stop_signals.h"
#include "platform/ui/ui_thread.h"
#include "platform/ui/window.h"
#include "tools/txnedit/program/txn_editor_app.h"

int main(int argc, char** argv) {
  nx::txnedit::CTxnEditorApp app(std::span<char* const>(argv + 1, static_cast<std::size_t>(argc > 0 ? argc - 1 : 0)));
  // Kept to the process's end, so that a second signal while the program ends is ignored.
  static auto* const stop = new nx::service::StopSignals([](int) {
    nx::ui::PostToUiThread([] {
      if (CWnd* window = AfxGetMainWnd()) {
        window->PostMessage(WM_CLOSE);
      } else {
        PostQuitMessage(0);
      }
    });
  });
  (void)stop;
  if (!app.InitInstance()) {
    app.ExitInstance();
    return 1;
  }
  return app.Run();
}
