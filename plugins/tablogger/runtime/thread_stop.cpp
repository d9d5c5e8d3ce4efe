#include "plugins/tablogger/runtime/thread_stop.h"

#include <mutex>

#include "platform/resources/library.h"
#include "plugins/tablogger/runtime/host_connection.h"
#include "plugins/tablogger/runtime/messages.h"

namespace nx::tablogger {
namespace {

// A thread left running still runs this module's code: the module takes a load of its own
// that is never released, so that the host's unload leaves it in memory.
void KeepModuleLoaded() {
  static std::once_flag once;
  std::call_once(once, [] {
    const HINSTANCE module = ResourceModule();
    if (module == nullptr) return;
    const std::u16string path = nx::resources::ModuleFileName(module);
    if (!path.empty()) LoadLibrary(path.c_str());
  });
}

}  // namespace

bool StopWithin(nx::sync::OwnedThread& thread, std::chrono::milliseconds bound, const std::u16string& name) {
  if (!thread.Owned()) return true;
  if (thread.Join(static_cast<DWORD>(bound.count()))) return true;
  LogMsg(kMsgThreadOverran, name.c_str(), static_cast<int>(bound.count()));
  KeepModuleLoaded();  // before the thread is let go, so that it never runs unloaded code
  thread.JoinOrRetire(0);
  return false;
}

}  // namespace nx::tablogger
