// The module plugins/oralink.dll: the connector object lives from the module's load to its
// unload; a failure to create it leaves every entry point answering 0.
#include <memory>

#include "platform/resources/library.h"
#include "plugins/oracle/oralink/oracle_plugin.h"

namespace {

std::unique_ptr<nx::oralink::COraclePlugin> g_connector;

}  // namespace

extern "C" __attribute__((visibility("default"))) BOOL DllMain(HINSTANCE module, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    try {
      g_connector = std::make_unique<nx::oralink::COraclePlugin>(module);
    } catch (...) {
      g_connector.reset();  // the entry points answer 0 without it
    }
  } else if (reason == DLL_PROCESS_DETACH) {
    g_connector.reset();
  }
  return TRUE;
}
