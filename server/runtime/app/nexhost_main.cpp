// The server program: the application object runs the start-up, the main thread's message
// loop and the shut-down. SIGTERM (the service manager's stop) and SIGINT end it in order.
#include <span>

#include "platform/resources/version.h"
#include "platform/service/stop_signals.h"
#include "server/runtime/app/server_app.h"

namespace {

// The program's version; its company and product name the registry key of its profile
// (the recent-file list, the file dialogs' folders).
constexpr nx::resources::ModuleVersionRecord kVersion{.fileVersion = {1, 0, 0, 0},
                                                      .productVersion = {1, 0, 0, 0},
                                                      .companyName = u"Valdora",
                                                      .productName = u"Plexaro",
                                                      .fileDescription = u"Plexaro communications server",
                                                      .internalName = u"nexhost"};
const nx::resources::ModuleVersionRegistrar kVersionRegistrar{kVersion};

}  // namespace

int main(int argc, char** argv) {
  nx::app::CServerApp app;
  app.SetArguments(std::span<char* const>(argv + 1, static_cast<std::size_t>(argc > 0 ? argc - 1 : 0)));
  nx::service::StopSignals stop([&app](int) { app.SignalServiceStop(); });
  if (!app.InitInstance()) return app.ExitInstance();
  return app.Run();
}
