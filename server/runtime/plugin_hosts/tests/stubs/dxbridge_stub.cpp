// Stand-in of the OPC DX runtime "dxbridge".
#include "common/contract/plugin_host_callbacks.h"
#include "server/runtime/plugin_hosts/tests/stubs/stub_export.h"
#include "server/runtime/plugin_hosts/tests/stubs/stub_script.h"

namespace stubs = nx::plugins::stubs;

STUB_EXPORT void DXRegisterServer(const CLSID*) { stubs::Enter("DXRegisterServer"); }
#ifndef NX_STUB_PARTIAL
STUB_EXPORT void DXUnregisterServer(const CLSID*) { stubs::Enter("DXUnregisterServer"); }
#endif
STUB_EXPORT int DXInitialize(IDXHostCallback* callback, const CLSID*, const char16_t* configPath, int maxConnections) {
  // Stored before Enter, so a test can fetch the callback even when the plan makes this call throw
  // or hang.
  stubs::SetCallback("dxbridge", callback);
  // The detail joins path and limit: a.ini with -1 gives "a.ini|-1", and any other limit gives
  // "a.ini|limited".
  return stubs::Enter("DXInitialize", std::u16string(configPath) + u"|" + (maxConnections == -1 ? u"-1" : u"limited"));
}
STUB_EXPORT void DXUninitialize() { stubs::Enter("DXUninitialize"); }
STUB_EXPORT HRESULT DXQueryInterface(const IID*, void** object) {
  *object = nullptr;
  // The planned result becomes the HRESULT; with no plan it is the default of Step.
  return stubs::Enter("DXQueryInterface");
}
#ifndef NX_STUB_PARTIAL
STUB_EXPORT void DXOnConfigurationFileChange(const char16_t* configPath) {
  stubs::Enter("DXOnConfigurationFileChange", configPath);
}
#endif
