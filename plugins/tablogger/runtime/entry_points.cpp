#include <atomic>
#include <exception>

#include "common/contract/plugin_host_callbacks.h"
#include "platform/resources/library.h"
#include "plugins/tablogger/runtime/host_connection.h"
#include "plugins/tablogger/runtime/tablogger.h"
#include "plugins/tablogger/ui/tablogger_applet.h"

namespace nx::tablogger {
namespace {

// Constructed when the library is loaded, destroyed when it is unloaded (the runtime stops
// its executive thread first).
CTablogger g_runtime;
CTabloggerApplet g_applet;

std::atomic<ILoggerHostCallback*> g_runtimeCallback{nullptr};
std::atomic<ILoggerHostCallback*> g_appletCallback{nullptr};
std::atomic<HINSTANCE> g_resourceModule{nullptr};

}  // namespace

ILoggerHostCallback* RuntimeCallback() { return g_runtimeCallback.load(); }
ILoggerHostCallback* AppletCallback() { return g_appletCallback.load(); }
HINSTANCE ResourceModule() { return g_resourceModule.load(); }

}  // namespace nx::tablogger

// Each connect attaches the half's object, also for the callback connected last: a host made
// after another has gone may get its callback where the old one lay while the library stays
// loaded, and would otherwise be taken for the old host and get no object.
extern "C" __attribute__((visibility("default"))) int fn_ConnectRuntime(ILoggerHostCallback* callback) {
  using namespace nx::tablogger;
  if (callback == nullptr) return 0;
  try {
    g_runtimeCallback.store(callback);
    callback->Attach(static_cast<ITabloggerObject*>(&g_runtime));
  } catch (...) {
    return 0;
  }
  return 1;
}

extern "C" __attribute__((visibility("default"))) int fn_ConnectApplet(ILoggerHostCallback* callback) {
  using namespace nx::tablogger;
  if (callback == nullptr) return 0;
  g_appletCallback.store(callback);
  callback->Attach(static_cast<ITabloggerObject*>(&g_applet));
  return 1;
}

// The module keeps its own handle while it is loaded: its dialogs and version record are
// looked up through it.
extern "C" __attribute__((visibility("default"))) BOOL DllMain(HINSTANCE module, DWORD reason, LPVOID) {
  using namespace nx::tablogger;
  if (reason == DLL_PROCESS_ATTACH) g_resourceModule = module;
  if (reason == DLL_PROCESS_DETACH) g_resourceModule = nullptr;
  return TRUE;
}
