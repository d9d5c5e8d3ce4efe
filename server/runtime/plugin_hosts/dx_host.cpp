/*
 * Binds the plug-in's entries at construction, then registers, starts and stops it as the settings
 * and the project demand. Starting and stopping go through shared lifecycle helpers, which receive
 * the module, the run state and the callback from Control(). The started flag decides whether
 * interface queries and new configuration files reach the plug-in and whether its tag tree is
 * handed out.
 */
#include "server/runtime/plugin_hosts/dx_host.h"

#include "platform/com/unknown.h"
#include "server/model/driver_host/server_messages.h"
#include "server/runtime/plugin_hosts/dx_host_callback.h"
#include "server/runtime/plugin_hosts/plugin_paths.h"
#include "server/runtime/plugin_hosts/plugin_server.h"
#include "server/runtime/plugin_hosts/plugin_texts.h"

namespace nx::plugins {
namespace {

// The suffix is added to the whole path and replaces no extension: "a.xyz" gives "a.xyz.dxconfig".
CString ConfigurationFile(const WCHAR* projectPath) { return CString(projectPath) + u".dxconfig"; }

}  // namespace

CDXHost::CDXHost(PlugInServer& server, const CLSID& serverClsid)
    : m_server(server),
      m_serverClsid(serverClsid),
      m_displayName(PlugInText(kTextDxDisplayName)),
      m_modulePath(ProgramFilePath(u"plugins\\dxbridge.dll")),
      m_module(m_displayName),
      m_callback(std::make_shared<CDXHostCallback>(server)) {
  // All entries are required, so later calls can use the pointers without testing them for null.
  if (!m_module.Load(m_modulePath) || !m_module.Bind("DXRegisterServer", m_registerServer) ||
      !m_module.Bind("DXUnregisterServer", m_unregisterServer) || !m_module.Bind("DXInitialize", m_initialize) ||
      !m_module.Bind("DXUninitialize", m_uninitialize) || !m_module.Bind("DXQueryInterface", m_queryInterface) ||
      !m_module.Bind("DXOnConfigurationFileChange", m_configurationFileChange))
    throw PlugInAbsent{};
  m_settings.Load();
  RegisterServer();
}

CDXHost::~CDXHost() = default;

void CDXHost::RegisterServer() {
  if (!m_settings.IsEnabled()) return;
  m_module.Invoke("DXRegisterServer", [this] { m_registerServer(&m_serverClsid); });
}

void CDXHost::UnregisterServer() {
  m_module.Invoke("DXUnregisterServer", [this] { m_unregisterServer(&m_serverClsid); });
}

HRESULT CDXHost::QueryInterface(const IID& iid, void** object) {
  if (!m_state.started.load()) return E_NOINTERFACE;
  return m_module.Invoke("DXQueryInterface", [this, &iid, object] { return m_queryInterface(&iid, object); })
      .value_or(E_NOINTERFACE);
}

void CDXHost::Start() {
  const CString projectPath = m_server.GetProjectPath();
  if (!m_settings.IsEnabled() || projectPath.IsEmpty()) return;
  // The call carries its own copies of the entry, class ID and file name and does not reach back
  // through this host.
  StartAnnounced(
      Control(), "DXInitialize",
      [entry = m_initialize, callback = m_callback.get(), clsid = m_serverClsid,
       configuration = ConfigurationFile(projectPath)] { return entry(callback, &clsid, configuration, -1); });
}

void CDXHost::Stop(bool final) { StopAnnounced(Control(), final, "DXUninitialize", m_uninitialize); }

PlugInControl CDXHost::Control() { return PlugInControl{m_module, m_state, m_callback}; }

void CDXHost::OnProjectRenamed(const WCHAR* newProjectPath) {
  if (!m_state.started.load()) {
    // Start() asks the server for the path and ignores the argument, so the server must already
    // know the new name.
    Start();
    return;
  }
  m_module.Invoke("DXOnConfigurationFileChange", [this, configuration = ConfigurationFile(newProjectPath)] {
    m_configurationFileChange(configuration);
  });
}

// The order follows the setting's tests: RegisterServer() and Start() do nothing while it is off,
// so it is switched on before them. An unchanged value is only saved.
void CDXHost::ApplyEnabled(bool enabled) {
  if (!enabled && m_settings.IsEnabled()) {
    Stop(false);
    UnregisterServer();
    m_settings.SetEnabled(false);
  } else if (enabled && !m_settings.IsEnabled()) {
    m_settings.SetEnabled(true);
    RegisterServer();
    Start();
  }
  m_settings.Save();
}

PlugInTagTree* CDXHost::GetRunningTagTree() { return m_state.started.load() ? &m_callback->GetTagTree() : nullptr; }

}  // namespace nx::plugins
