// Stand-in of the OPC UA server interface "uabridge".
#include "common/contract/plugin_host_callbacks.h"
#include "server/runtime/plugin_hosts/tests/stubs/stub_export.h"
#include "server/runtime/plugin_hosts/tests/stubs/stub_script.h"

namespace stubs = nx::plugins::stubs;

STUB_EXPORT int UAInitialize(IUaHostCallback* callback) {
  stubs::SetCallback("uabridge", callback);
  return stubs::Enter("UAInitialize");
}

#ifndef NX_STUB_PARTIAL
STUB_EXPORT void UAUninitialize() { stubs::Enter("UAUninitialize"); }
#endif
