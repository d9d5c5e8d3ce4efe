// Stand-in of the data logger "tablogger": a runtime and an applet object that record their
// calls; the applet's Save writes a small configuration into the side file.
#include "common/contract/plugin_host_callbacks.h"
#include "server/runtime/plugin_hosts/tests/stubs/stub_export.h"
#include "server/runtime/plugin_hosts/tests/stubs/stub_script.h"

namespace stubs = nx::plugins::stubs;

namespace {

constexpr const char* kConfiguration =
    "<tablogger:Configuration xmlns:tablogger='http://nexhost.local/schemas/tablogger'>"
    "<tablogger:Group>Line1</tablogger:Group></tablogger:Configuration>";

class StubRuntime final : public ITabloggerRuntime {
 public:
  int Initialize(const char16_t* configPath, const char16_t*, int) override {
    return stubs::Enter("Runtime.Initialize", configPath);
  }
  void Stop() override { stubs::Enter("Runtime.Stop"); }
  void OnConfigFileChange(const char16_t* configPath, int) override {
    stubs::Enter("Runtime.OnConfigFileChange", configPath);
  }
};

class StubApplet final : public ITabloggerApplet {
 public:
  int HasData(int* modified) override {
    *modified = 0;
    return stubs::Enter("Applet.HasData");
  }
  int ShowConfiguration(HWND*, const char16_t* progId, const CLSID*) override {
    return stubs::Enter("Applet.ShowConfiguration", progId);
  }
  int Initialize(const char16_t* configPath, const char16_t*, int) override {
    return stubs::Enter("Applet.Initialize", configPath);
  }
  void Stop() override { stubs::Enter("Applet.Stop"); }
  int Save(const char16_t* configPath) override {
    stubs::WriteFileBytes(configPath, "<Configuration/>");
    return stubs::Enter("Applet.Save", configPath);
  }
  // 0: writes the configuration into the file.
  void OnConfigFileChange(const char16_t* configPath, int moved) override {
    if (moved == 0) stubs::WriteFileBytes(configPath, kConfiguration);
    stubs::Enter("Applet.OnConfigFileChange", configPath);
  }
  void OnLogEvent(const char16_t*, const char16_t* text, int) override { stubs::Enter("Applet.OnLogEvent", text); }
};

StubRuntime g_runtime;
StubApplet g_applet;

}  // namespace

STUB_EXPORT int fn_ConnectRuntime(ILoggerHostCallback* callback) {
  stubs::SetCallback("tablogger.runtime", callback);
  const int connected = stubs::Enter("fn_ConnectRuntime");
  if (connected != 0) callback->Attach(static_cast<ITabloggerRuntime*>(&g_runtime));
  return connected;
}

#ifndef NX_STUB_PARTIAL
STUB_EXPORT int fn_ConnectApplet(ILoggerHostCallback* callback) {
  stubs::SetCallback("tablogger.applet", callback);
  const int connected = stubs::Enter("fn_ConnectApplet");
  if (connected != 0) callback->Attach(static_cast<ITabloggerApplet*>(&g_applet));
  return connected;
}
#endif
