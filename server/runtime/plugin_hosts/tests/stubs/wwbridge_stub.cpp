// Stand-in of the FastDDE/SuiteLink toolkit interface "wwbridge".
#include <string>

#include "common/contract/plugin_host_callbacks.h"
#include "server/runtime/plugin_hosts/tests/stubs/stub_export.h"
#include "server/runtime/plugin_hosts/tests/stubs/stub_script.h"

namespace stubs = nx::plugins::stubs;

STUB_EXPORT int WWInitialize(IIoServerHostCallback* callback, const char16_t* applicationName, DWORD clientUpdateMs) {
  stubs::SetCallback("wwbridge", callback);
  std::u16string detail(applicationName);
  detail += u"|";
  for (char c : std::to_string(clientUpdateMs)) detail += static_cast<char16_t>(c);
  return stubs::Enter("WWInitialize", detail);
}
#ifndef NX_STUB_PARTIAL
STUB_EXPORT int WWUninitialize() { return stubs::Enter("WWUninitialize"); }
#endif
STUB_EXPORT int WWStart() { return stubs::Enter("WWStart"); }
#ifndef NX_STUB_PARTIAL
STUB_EXPORT int WWStop() { return stubs::Enter("WWStop"); }
#endif
