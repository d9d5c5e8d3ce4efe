/*
 * Loads the interface, initialises it within a bounded call and then starts and stops it through
 * the quiet lifecycle helpers. The callback object is shared with those calls, and Control()
 * bundles it with the module and the run state.
 */
#include "server/runtime/plugin_hosts/io_server_host.h"

#include "server/model/driver_host/server_messages.h"
#include "server/runtime/plugin_hosts/io_server_host_callback.h"
#include "server/runtime/plugin_hosts/plugin_paths.h"
#include "server/runtime/plugin_hosts/plugin_texts.h"

namespace nx::plugins {
namespace {

constexpr const WCHAR* kModuleName = u"wwbridge";

}  // namespace

CIoServerHost::CIoServerHost(PlugInServer& server, PlugInClientCounts& counts)
    : m_module(kModuleName), m_callback(std::make_shared<CIoServerHostCallback>(server, counts)) {
  // Loading comes before the settings, so a missing interface throws even when the settings
  // disable it.
  if (!m_module.Load(u"wwbridge.dll")) throw PlugInAbsent{};
  m_settings.Load();
  if (!m_settings.IsEnabled()) {
    // From here on the entries stay null and HasPlugIn() is false.
    m_module.Free();
    return;
  }
  if (!m_module.Bind("WWInitialize", m_initialize) || !m_module.Bind("WWUninitialize", m_uninitialize) ||
      !m_module.Bind("WWStart", m_start) || !m_module.Bind("WWStop", m_stop))
    throw PlugInAbsent{};
  const auto initialized = m_module.InvokeBounded(
      "WWInitialize",
      [entry = m_initialize, callback = m_callback.get(), period = m_settings.GetClientUpdateMs()] {
        return entry(callback, u"nexhost", period);
      },
      m_callback);
  // A call that brings back no result counts as a refusal, just like the answer 0.
  if (initialized.value_or(0) == 0) {
    m_module.Free();
    throw PlugInAbsent{};
  }
}

CIoServerHost::~CIoServerHost() {
  m_module.InvokeBounded(
      "WWUninitialize", [entry = m_uninitialize] { return entry(); }, m_callback);
}

void CIoServerHost::Start() { StartQuietly(Control(), "WWStart", m_start); }

void CIoServerHost::Stop(bool final) {
  // A disabled host has no stop entry to call.
  if (m_module.IsLoaded()) StopQuietly(Control(), final, "WWStop", [entry = m_stop] { entry(); });
}

PlugInControl CIoServerHost::Control() { return PlugInControl{m_module, m_state, m_callback}; }

}  // namespace nx::plugins
