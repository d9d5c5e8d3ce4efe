// The NIO host: loads the NIO bridge "niohost" by bare name, through which a SCADA host's
// native I/O driver reaches the server's tags, starts and stops it with the runtime and
// passes it the text of every logged event. It needs the SCADA host installed (the
// HKEY_CLASSES_ROOT key "Fix32") unless the edition brands the bridge. Keeps no project
// data and logs no start or stop events.
#pragma once

#include <memory>

#include "common/contract/plugin_entry_points.h"
#include "server/runtime/plugin_hosts/plugin_lifecycle.h"
#include "server/runtime/plugin_hosts/plugin_module.h"
#include "server/runtime/plugin_hosts/plugin_run_state.h"
#include "server/runtime/plugin_hosts/plugin_server.h"

namespace nx::plugins {

class CNioHostCallback;
struct PlugInClientCounts;

class CNioHost final : public CEventLogListener {
 public:
  // Throws PlugInAbsent when the SCADA host is missing, the bridge is missing, not a module
  // or lacks an entry, or refuses to initialise. Then listens to the event log.
  CNioHost(PlugInServer& server, PlugInClientCounts& counts);
  // Stops listening and uninitialises the bridge.
  ~CNioHost();
  CNioHost(const CNioHost&) = delete;
  CNioHost& operator=(const CNioHost&) = delete;

  // A bridge that answers 0 (not initialised) logs event 5053 and stays stopped.
  void Start();
  void Stop(bool final);
  bool IsStarted() const { return m_state.started.load(); }

  void OnLogEvent(int type, const WCHAR* text, const WCHAR* source) override;

 private:
  PlugInControl Control();

  PlugInServer& m_server;
  PlugInModule m_module;
  std::shared_ptr<CNioHostCallback> m_callback;
  NIOInitializeEntry m_initialize = nullptr;
  NIOControlEntry m_uninitialize = nullptr;
  NIOControlEntry m_start = nullptr;
  NIOControlEntry m_stop = nullptr;
  NIOLogMsgEntry m_logMessage = nullptr;
  PlugInRunState m_state;
};

}  // namespace nx::plugins
