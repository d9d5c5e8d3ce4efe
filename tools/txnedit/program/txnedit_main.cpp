// The program "txnedit", the user-configurable driver's transaction editor: started by the
// driver as `txnedit <device swap path> <server instance>`. SIGTERM and SIGINT close its window.
#include "tools/client_program/client_program.h"
#include "tools/txnedit/program/txn_editor_app.h"

int main(int argc, char** argv) {
  nx::txnedit::CTxnEditorApp app(std::span<char* const>(argv + 1, static_cast<std::size_t>(argc > 0 ? argc - 1 : 0)));
  nx::tools::CloseMainWindowOnStopSignals();
  if (!app.InitInstance()) {
    app.ExitInstance();
    return 1;
  }
  return app.Run();
}
