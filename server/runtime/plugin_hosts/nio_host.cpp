#include "server/runtime/plugin_hosts/nio_host.h"

#include "platform/registry/registry.h"
#include "server/model/driver_host/server_messages.h"
#include "server/runtime/plugin_hosts/listener_guard.h"
#include "server/runtime/plugin_hosts/nio_host_callback.h"
#include "server/runtime/plugin_hosts/plugin_paths.h"
#include "server/runtime/plugin_hosts/plugin_texts.h"

namespace nx::plugins {
namespace {

constexpr int kBrandedEdition = 12;
constexpr const WCHAR* kModuleName = u"niohost";

bool ScadaHostInstalled() {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CLASSES_ROOT, u"Fix32", 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

}  // namespace

CNioHost::CNioHost(PlugInServer& server, PlugInClientCounts& counts)
    : m_server(server), m_module(kModuleName), m_callback(std::make_shared<CNioHostCallback>(server, counts)) {
  const BOOL brand = server.GetEditionCode() == kBrandedEdition ? TRUE : FALSE;
  if (!brand && !ScadaHostInstalled()) throw PlugInAbsent{};
  if (!m_module.Load(u"niohost.dll") || !m_module.Bind("NIOInitialize", m_initialize) ||
      !m_module.Bind("NIOUninitialize", m_uninitialize) || !m_module.Bind("NIOStart", m_start) ||
      !m_module.Bind("NIOStop", m_stop) || !m_module.Bind("NIOLogMsg", m_logMessage))
    throw PlugInAbsent{};
  const auto initialized = m_module.InvokeBounded(
      "NIOInitialize",
      [entry = m_initialize, callback = m_callback.get(), brand, windowClass = PlugInText(kTextWindowClassName),
       mutexName = PlugInText(kTextMutexName)] { return entry(callback, brand, windowClass, mutexName); },
      m_callback);
  if (initialized.value_or(0) == 0) {
    m_module.Free();
    throw PlugInAbsent{};
  }
  m_server.AddLogListener(this);
}

CNioHost::~CNioHost() {
  m_server.RemoveLogListener(this);
  m_module.InvokeBounded(
      "NIOUninitialize", [entry = m_uninitialize] { return entry(); }, m_callback);
}

void CNioHost::Start() { StartQuietly(Control(), "NIOStart", m_start); }

void CNioHost::Stop(bool final) {
  if (m_module.IsLoaded()) StopQuietly(Control(), final, "NIOStop", [entry = m_stop] { entry(); });
}

PlugInControl CNioHost::Control() { return PlugInControl{m_module, m_state, m_callback}; }

void CNioHost::OnLogEvent(int, const WCHAR* text, const WCHAR*) {
  const ListenerReentryGuard guard;
  if (!guard.Entered()) return;
  m_module.Invoke("NIOLogMsg", [entry = m_logMessage, text] { entry(text); });
}

}  // namespace nx::plugins
