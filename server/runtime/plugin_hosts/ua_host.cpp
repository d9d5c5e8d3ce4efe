#include "server/runtime/plugin_hosts/ua_host.h"

#include "server/model/server_messages.h"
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
  if (!m_module.IsLoaded() || !m_state.MayStart()) return;
  LogEventById(kMsgPlugInStarting, static_cast<const WCHAR*>(m_displayName));
  const auto initialized = m_module.InvokeBounded(
      "UAInitialize", [entry = m_initialize, callback = m_callback.get()] { return entry(callback); }, m_callback);
  if (initialized.value_or(0) != 0)
    m_state.started.store(true);
  else
    LogEventById(kMsgPlugInStartFailed, static_cast<const WCHAR*>(m_displayName));
}

void CUaHost::Stop(bool final) {
  m_state.AddFinal(final);
  if (!m_state.started.exchange(false)) return;
  LogEventById(kMsgPlugInStopping, static_cast<const WCHAR*>(m_displayName));
  m_module.InvokeBounded(
      "UAUninitialize",
      [entry = m_uninitialize] {
        entry();
        return 1;
      },
      m_callback);
}

}  // namespace nx::plugins
