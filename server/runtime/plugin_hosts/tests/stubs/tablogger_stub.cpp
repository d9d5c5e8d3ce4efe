// Stand-in of the data logger "tablogger": a runtime and an applet object that record their
// calls; the applet's Save writes a small configuration into the side file.
#include <string>

#include "common/contract/plugin_host_callbacks.h"
#include "server/runtime/plugin_hosts/tests/stubs/stub_export.h"
#include "server/runtime/plugin_hosts/tests/stubs/stub_script.h"

namespace stubs = nx::plugins::stubs;

namespace {

constexpr const char* kConfiguration =
    "<tablogger:Configuration xmlns:tablogger='http://nexhost.local/schemas/tablogger'>"
    "<tablogger:Group>Line1</tablogger:Group></tablogger:Configuration>";

// The calls both halves record, by the half's name.
class StubObject : public ITabloggerObject {
 public:
  explicit StubObject(const char* half) : m_half(half) {}
  int HasContent(int* modified) override {
    *modified = 0;
    return Enter("HasContent");
  }
  int OpenWindow(HWND*, const char16_t* progId, const CLSID*) override { return Enter("OpenWindow", progId); }
  int Initialize(const char16_t* configPath, const char16_t*, int) override { return Enter("Initialize", configPath); }
  void Stop() override { Enter("Stop"); }
  const char16_t* GetTitle() override {
    Enter("GetTitle");
    return u"Stub";
  }
  int Load(const char16_t* configPath) override { return Enter("Load", configPath); }
  int Save(const char16_t* configPath) override { return Enter("Save", configPath); }
  void OnConfigFileChange(const char16_t* configPath, int) override { Enter("OnConfigFileChange", configPath); }
  void AddEvent(const char16_t*, const char16_t* text, int) override { Enter("AddEvent", text); }

 protected:
  int Enter(const char* call, const char16_t* text = nullptr) {
    return stubs::Enter((m_half + call).c_str(), text != nullptr ? text : u"");
  }

 private:
  std::string m_half;
};

using StubRuntime = StubObject;

// The applet writes the side file: a small configuration on Save and on OnConfigFileChange(0).
class StubApplet final : public StubObject {
 public:
  StubApplet() : StubObject("Applet.") {}
  int Save(const char16_t* configPath) override {
    stubs::WriteFileBytes(configPath, "<Configuration/>");
    return Enter("Save", configPath);
  }
  void OnConfigFileChange(const char16_t* configPath, int reload) override {
    if (reload == 0) stubs::WriteFileBytes(configPath, kConfiguration);
    Enter("OnConfigFileChange", configPath);
  }
};

StubRuntime g_runtime("Runtime.");
StubApplet g_applet;

}  // namespace

STUB_EXPORT int fn_ConnectRuntime(ILoggerHostCallback* callback) {
  stubs::SetCallback("tablogger.runtime", callback);
  const int connected = stubs::Enter("fn_ConnectRuntime");
  if (connected != 0) callback->Attach(static_cast<ITabloggerObject*>(&g_runtime));
  return connected;
}

#ifndef NX_STUB_PARTIAL
STUB_EXPORT int fn_ConnectApplet(ILoggerHostCallback* callback) {
  stubs::SetCallback("tablogger.applet", callback);
  const int connected = stubs::Enter("fn_ConnectApplet");
  if (connected != 0) callback->Attach(static_cast<ITabloggerObject*>(&g_applet));
  return connected;
}
#endif
