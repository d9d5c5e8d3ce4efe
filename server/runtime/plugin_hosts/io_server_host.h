// The FastDDE/SuiteLink host: loads the toolkit interface "wwbridge" by bare name, which
// serves the server's tags to FastDDE and SuiteLink clients under topics (the project's
// aliases), and starts and stops it with the runtime. The "FastDDE/SuiteLink" settings are
// read once, here: changes take effect at the next start of the server. Logs no start or
// stop events.
#pragma once

#include <memory>

#include "common/contract/plugin_entry_points.h"
#include "server/runtime/plugin_hosts/plugin_lifecycle.h"
#include "server/runtime/plugin_hosts/plugin_module.h"
#include "server/runtime/plugin_hosts/plugin_run_state.h"
#include "server/runtime/plugin_hosts/plugin_settings.h"

namespace nx::plugins {

class CIoServerHostCallback;
class PlugInServer;
struct PlugInClientCounts;

class CIoServerHost {
 public:
  // Throws PlugInAbsent when the interface is missing or not a module; when the settings
  // disable it the host stays without a plug-in; when enabled, a missing entry or a refusal
  // to initialise throws PlugInAbsent too.
  CIoServerHost(PlugInServer& server, PlugInClientCounts& counts);
  // Uninitialises the interface when it was initialised.
  ~CIoServerHost();
  CIoServerHost(const CIoServerHost&) = delete;
  CIoServerHost& operator=(const CIoServerHost&) = delete;

  // An interface that answers 0 logs event 5053 and stays stopped.
  void Start();
  void Stop(bool final);
  bool IsStarted() const { return m_state.started.load(); }
  bool HasPlugIn() const { return m_module.IsLoaded(); }
  CIoServerSettings& GetSettings() { return m_settings; }

 private:
  PlugInControl Control();

  PlugInModule m_module;
  std::shared_ptr<CIoServerHostCallback> m_callback;
  CIoServerSettings m_settings;
  WWInitializeEntry m_initialize = nullptr;
  WWControlEntry m_uninitialize = nullptr;
  WWControlEntry m_start = nullptr;
  WWControlEntry m_stop = nullptr;
  PlugInRunState m_state;
};

}  // namespace nx::plugins
