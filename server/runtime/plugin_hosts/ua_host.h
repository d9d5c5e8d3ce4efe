// The OPC UA host: loads the OPC UA server interface "uabridge" (a module outside this
// system: it must export UAInitialize and UAUninitialize and may rely on the callback
// table), starts it with the runtime and stops it with the runtime. Keeps no project data.
#pragma once

#include <memory>

#include "common/contract/plugin_entry_points.h"
#include "platform/mfc/cstring.h"
#include "server/runtime/plugin_hosts/plugin_host.h"
#include "server/runtime/plugin_hosts/plugin_lifecycle.h"
#include "server/runtime/plugin_hosts/plugin_module.h"
#include "server/runtime/plugin_hosts/plugin_run_state.h"

namespace nx::plugins {

class CUaHostCallback;
class PlugInServer;
class UaSettings;
struct PlugInClientCounts;

class CUaHost final : public CNoDataPlugInHost {
 public:
  // Throws PlugInAbsent when "plugins\uabridge.dll" is missing, not a module or lacks an
  // entry; otherwise registers the "OPC UA" settings.
  CUaHost(PlugInServer& server, PlugInClientCounts& counts, UaSettings& settings);
  ~CUaHost() override;

  const WCHAR* GetModulePath() override { return m_modulePath; }
  const WCHAR* GetDisplayName() override { return m_displayName; }

  // Logs event 5051 and initialises the interface; a refusal logs event 5053 and leaves it
  // stopped, to be tried again at the next start.
  void Start();
  void Stop(bool final);
  bool IsStarted() const { return m_state.started.load(); }

 private:
  PlugInControl Control();

  CString m_displayName;
  CString m_modulePath;
  PlugInModule m_module;
  std::shared_ptr<CUaHostCallback> m_callback;
  UAInitializeEntry m_initialize = nullptr;
  UAUninitializeEntry m_uninitialize = nullptr;
  PlugInRunState m_state;
};

}  // namespace nx::plugins
