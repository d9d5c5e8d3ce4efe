#include "server/runtime/plugin_hosts/ua_host.h"

#include "server/model/driver_host/server_messages.h"
#include "server/runtime/plugin_hosts/plugin_paths.h"
#include "server/runtime/plugin_hosts/plugin_texts.h"
#include "server/runtime/plugin_hosts/ua_host_callback.h"
#include "server/runtime/plugin_hosts/ua_settings.h"

namespace nx::plugins {

CUaHost::CUaHost(PlugInServer& server, PlugInClientCounts& counts, UaSettings& settings)
    : m_displayName(PlugInText(kTextUaDisplayName)),
      m_modulePath(ProgramFilePath(u"plugins\\uabridge.dll")),
      m_module(m_displayName),
      m_callback(std::make_shared<CUaHostCallback>(server, counts, settings, m_displayName)) {
  if (!m_module.Load(m_modulePath) || !m_module.Bind("UAInitialize", m_initialize) ||
      !m_module.Bind("UAUninitialize", m_uninitialize))
    throw PlugInAbsent{};
  settings.Register();
}

CUaHost::~CUaHost() = default;

void CUaHost::Start() {
  StartAnnounced(Control(), "UAInitialize",
                 [entry = m_initialize, callback = m_callback.get()] { return entry(callback); });
}

void CUaHost::Stop(bool final) { StopAnnounced(Control(), final, "UAUninitialize", m_uninitialize); }

PlugInControl CUaHost::Control() { return PlugInControl{m_module, m_state, m_callback}; }

}  // namespace nx::plugins
