// The ten entry points the server's Oracle host binds by name. The connector object is
// created when the module is loaded and destroyed when it is unloaded; without it every
// entry point does nothing and answers 0.
#include <memory>

#include "common/contract/plugin_host_callbacks.h"
#include "platform/resources/library.h"
#include "plugins/oracle/oralink/config/main_wnd.h"
#include "plugins/oracle/oralink/oracle_plugin.h"

#define ORALINK_EXPORT extern "C" __attribute__((visibility("default")))

namespace nx::oralink {
namespace {

COraclePlugin* Plugin() { return COraclePlugin::Instance(); }

}  // namespace
}  // namespace nx::oralink

using nx::oralink::COraclePlugin;
using nx::oralink::Plugin;

ORALINK_EXPORT int OracleInitialize(IOracleHostCallback* callback, const WCHAR* itemPrefix) {
  COraclePlugin* plugin = Plugin();
  return plugin != nullptr ? plugin->Initialize(callback, itemPrefix) : 0;
}

ORALINK_EXPORT void OracleUninitialize() {
  if (COraclePlugin* plugin = Plugin()) plugin->Uninitialize();
}

ORALINK_EXPORT BOOL OracleIsConfigured(int* modified) {
  if (modified != nullptr) *modified = 0;
  COraclePlugin* plugin = Plugin();
  return plugin != nullptr ? plugin->IsConfigured(modified) : 0;
}

ORALINK_EXPORT BOOL OracleLoadBinary(CFile* file) {
  COraclePlugin* plugin = Plugin();
  return plugin != nullptr ? plugin->LoadBinary(file) : 0;
}

ORALINK_EXPORT BOOL OracleSaveBinary(CFile* file) {
  COraclePlugin* plugin = Plugin();
  return plugin != nullptr ? plugin->SaveBinary(file) : 0;
}

ORALINK_EXPORT BOOL OracleLoadXml(IXmlFile* xml, void* element, const WCHAR* prefix) {
  COraclePlugin* plugin = Plugin();
  return plugin != nullptr ? plugin->LoadXml(xml, element, prefix) : 0;
}

ORALINK_EXPORT BOOL OracleSaveXml(IXmlFile* xml, void* element, const WCHAR* prefix) {
  COraclePlugin* plugin = Plugin();
  return plugin != nullptr ? plugin->SaveXml(xml, element, prefix) : 0;
}

// Opens the configuration window over the server's main window, on the user-interface thread.
ORALINK_EXPORT void OracleConfigure(HWND parent) {
  if (Plugin() != nullptr) nx::oralink::config::OpenConfigurationWindow(parent);
}

ORALINK_EXPORT void OracleStart(int emptyConfiguration) {
  if (COraclePlugin* plugin = Plugin()) plugin->Start(emptyConfiguration);
}

ORALINK_EXPORT void OracleStop() {
  if (COraclePlugin* plugin = Plugin()) plugin->Stop();
}
