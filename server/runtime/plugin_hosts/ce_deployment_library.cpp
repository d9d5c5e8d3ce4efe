/*
 * Looks up the library's one entry at construction and passes each question through the module's
 * Invoke.
 */
#include "server/runtime/plugin_hosts/ce_deployment_library.h"

namespace nx::plugins {

CCeDeploymentLibrary::CCeDeploymentLibrary() : m_module(u"cedeploy") {
  // Without the entry the module is of no use, so it is unloaded again.
  if (m_module.Load(u"cedeploy.dll") && !m_module.Find("IsWindowsCeSupported", m_isSupported)) m_module.Free();
}

BOOL CCeDeploymentLibrary::IsWindowsCeSupported(const WCHAR* driverName) {
  if (m_isSupported == nullptr) return FALSE;
  return m_module.Invoke("IsWindowsCeSupported", [this, driverName] { return m_isSupported(driverName); })
      .value_or(FALSE);
}

}  // namespace nx::plugins
