// The module's load entry: builds the driver object when the module is loaded and takes it
// down (stopping a started driver first) when the module is released. The module's version
// record is the one of the driver's description.
#include <memory>

#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_module.h"
#include "drivers/vallib_3/entry_points.h"
#include "platform/resources/library.h"

namespace {

std::unique_ptr<CDriverModule> g_moduleObject;
const nx::resources::ModuleVersionRegistrar kVersionRegistrar{kDriverDescription.version};

}  // namespace

NX_DRIVER_EXPORT BOOL DllMain(HINSTANCE module, DWORD reason, LPVOID) {
  switch (reason) {
    case DLL_PROCESS_ATTACH:
      try {
        g_moduleObject = std::make_unique<CDriverModule>(module);
        return TRUE;
      } catch (...) {
        return FALSE;
      }
    case DLL_PROCESS_DETACH:
      if (IsDriverStarted()) fn_Stop();
      // A pass stuck in a call that does not return resumes in this object: it stays, with
      // the module that StopTimer pinned.
      if (g_moduleObject != nullptr && !g_moduleObject->StopTimer()) {
        static_cast<void>(g_moduleObject.release());
        return TRUE;
      }
      g_moduleObject.reset();
      return TRUE;
    default:
      return TRUE;
  }
}
