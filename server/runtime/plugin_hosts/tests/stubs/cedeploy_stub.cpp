// Stand-in of the Windows CE deployment library "cedeploy".
#include "platform/win/types.h"
#include "server/runtime/plugin_hosts/tests/stubs/stub_export.h"
#include "server/runtime/plugin_hosts/tests/stubs/stub_script.h"

namespace stubs = nx::plugins::stubs;

STUB_EXPORT BOOL IsWindowsCeSupported(const char16_t* driverName) {
  return stubs::Enter("IsWindowsCeSupported", driverName);
}
