// The OPC DX host: loads the OPC DX runtime "dxbridge", registers its COM category with the
// server's, starts it with the runtime when the "OPC DX" settings enable it and the project
// has a file, and tells it when the project's file name changes. Its tag tree is reachable
// by clients while it runs. Keeps no project data.
#pragma once

#include <memory>

#include "common/contract/plugin_entry_points.h"
#include "platform/com/guid.h"
#include "platform/mfc/cstring.h"
#include "server/runtime/plugin_hosts/plugin_host.h"
#include "server/runtime/plugin_hosts/plugin_lifecycle.h"
#include "server/runtime/plugin_hosts/plugin_module.h"
#include "server/runtime/plugin_hosts/plugin_run_state.h"
#include "server/runtime/plugin_hosts/plugin_settings.h"

namespace nx::plugins {

class CDXHostCallback;
class PlugInServer;
class PlugInTagTree;

class CDXHost final : public CNoDataPlugInHost {
 public:
  // Throws PlugInAbsent when "plugins\dxbridge.dll" is missing, not a module or lacks an
  // entry. Loads the "OPC DX" settings and, when enabled, registers the server.
  CDXHost(PlugInServer& server, const CLSID& serverClsid);
  ~CDXHost() override;

  const WCHAR* GetModulePath() override { return m_modulePath; }
  const WCHAR* GetDisplayName() override { return m_displayName; }

  // DXRegisterServer when enabled.
  void RegisterServer();
  // DXUnregisterServer, whatever the setting.
  void UnregisterServer();
  // E_NOINTERFACE while the plug-in is not started.
  HRESULT QueryInterface(const IID& iid, void** object);
  // Enabled, the project has a file, not started and not stopped for good: logs event 5051
  // and initialises the plug-in with the project's ".dxconfig" file. A refusal logs event
  // 5053 and leaves it stopped.
  void Start();
  void Stop(bool final);
  // After a save under a new name: starts the plug-in when stopped, else hands it the new
  // configuration file.
  void OnProjectRenamed(const WCHAR* newProjectPath);
  // The settings page's change of "Enabled", saved with the category.
  void ApplyEnabled(bool enabled);

  bool IsStarted() const { return m_state.started.load(); }
  CDxSettings& GetSettings() { return m_settings; }
  // The plug-in's tag tree while it runs; null otherwise.
  PlugInTagTree* GetRunningTagTree();

 private:
  PlugInControl Control();

  PlugInServer& m_server;
  CLSID m_serverClsid;
  CString m_displayName;
  CString m_modulePath;
  PlugInModule m_module;
  std::shared_ptr<CDXHostCallback> m_callback;
  CDxSettings m_settings;
  DXServerRegistrationEntry m_registerServer = nullptr;
  DXServerRegistrationEntry m_unregisterServer = nullptr;
  DXInitializeEntry m_initialize = nullptr;
  DXUninitializeEntry m_uninitialize = nullptr;
  DXQueryInterfaceEntry m_queryInterface = nullptr;
  DXConfigurationFileChangeEntry m_configurationFileChange = nullptr;
  PlugInRunState m_state;
};

}  // namespace nx::plugins
