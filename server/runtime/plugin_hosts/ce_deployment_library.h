// The probe of the optional Windows CE deployment library "cedeploy" (outside this system):
// whether a driver can be deployed to Windows CE. Without the library, or without its entry,
// every answer is no.
#pragma once

#include "common/contract/plugin_entry_points.h"
#include "server/runtime/plugin_hosts/plugin_module.h"

namespace nx::plugins {

class CCeDeploymentLibrary {
 public:
  CCeDeploymentLibrary();

  BOOL IsWindowsCeSupported(const WCHAR* driverName);

 private:
  PlugInModule m_module;
  IsWindowsCeSupportedEntry m_isSupported = nullptr;
};

}  // namespace nx::plugins
