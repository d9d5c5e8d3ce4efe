// The server program: the application object runs the start-up, the main thread's message
// loop and the shut-down. SIGTERM (the service manager's stop) and SIGINT end it in order.
#include <csignal>
#include <mutex>
#include <span>

#include "platform/resources/version.h"
#include "platform/service/stop_signals.h"
#include "platform/sync/ordered_mutex.h"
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
  // The stop signals outlive the application object, so that a second SIGTERM while the
  // program ends is ignored rather than killing it; the object is reached under a lock.
  // They are ignored before the handler comes and so again once it has gone: what is left
  // of the end (the static objects) must not be cut short by a late stop either.
  std::signal(SIGTERM, SIG_IGN);
  std::signal(SIGINT, SIG_IGN);
  nx::sync::OrderedMutex stopLock{nx::sync::LockLevel::kServerState};
  nx::app::CServerApp* target = nullptr;
  bool stopRequested = false;
  nx::service::StopSignals stop([&](int) {
    std::lock_guard lock(stopLock);
    stopRequested = true;
    if (target != nullptr) target->SignalServiceStop();
  });
  int code = 0;
  {
    nx::app::CServerApp app;
    app.SetArguments(std::span<char* const>(argv + 1, static_cast<std::size_t>(argc > 0 ? argc - 1 : 0)));
    {
      std::lock_guard lock(stopLock);
      target = &app;
      if (stopRequested) app.SignalServiceStop();
    }
    code = app.InitInstance() ? app.Run() : app.ExitInstance();
    std::lock_guard lock(stopLock);
    target = nullptr;
  }
  return code;
}
