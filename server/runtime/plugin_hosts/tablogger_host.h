// The data logger host: loads the data logger "tablogger", connects its runtime and applet
// halves (each through its own callback), keeps the plug-in's configuration in a side file
// beside the project ("Project Backups\<project file name>.tablogger"), carries that file's
// bytes inside binary projects and forwards the server's events to the applet (queued,
// at most 101, while the plug-in is not connected).
//
// Start, stop, configuration and re-homing run under the host's lock; the event queue has a
// lock of its own, so that events logged by the plug-in during those calls never wait for
// them.
#pragma once

#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>

#include "common/contract/plugin_entry_points.h"
#include "platform/com/guid.h"
#include "platform/mfc/cstring.h"
#include "platform/sync/ordered_mutex.h"
#include "server/runtime/plugin_hosts/plugin_host.h"
#include "server/runtime/plugin_hosts/plugin_module.h"
#include "server/runtime/plugin_hosts/plugin_run_state.h"
#include "server/runtime/plugin_hosts/plugin_server.h"
#include "server/runtime/plugin_hosts/plugin_settings.h"

namespace nx::plugins {

class CLoggerHostCallback;
class PlugInTagTree;

class CTabloggerHost final : public CPlugInHost, public CEventLogListener {
 public:
  // The most events kept while the plug-in is not connected.
  static constexpr size_t kMaxQueuedEvents = 101;
  // The largest configuration carried in a binary project, in bytes.
  static constexpr DWORD kMaxConfigurationBytes = 16u * 1024 * 1024;

  // Throws PlugInAbsent when "plugins\tablogger.dll" is missing, not a module or lacks an
  // entry. Then listens to the event log.
  CTabloggerHost(PlugInServer& server, const CLSID& serverClsid);
  ~CTabloggerHost() override;

  const WCHAR* GetModulePath() override { return m_modulePath; }
  const WCHAR* GetDisplayName() override { return m_displayName; }
  const WCHAR* GetName() override { return u"tablogger"; }
  // Writes the "Configuration" element of the project into the side file.
  BOOL LoadXml(CXmlFile* xml, void* element, const WCHAR* prefix) override;
  // The format word, a 32-bit byte count and that many bytes into the side file; a count
  // above kMaxConfigurationBytes fails.
  BOOL LoadBinary(CFile* file, int reserved) override;
  // Has the applet write the side file and copies its "Configuration" root into the
  // project; a side file that cannot be read throws the int -1.
  BOOL SaveXml(CXmlFile* xml, void* element, const WCHAR* prefix) override;
  // Has the applet save the side file and copies it into the project.
  BOOL SaveBinary(CFile* file, int reserved) override;
  BOOL HasData(int* modified) override;
  void DiscardData(int reserved) override;
  const WCHAR* GetHelpPath() const { return m_helpPath; }

  // Connects both halves and initialises them on the side file; logs 5051, and 5053 when
  // the plug-in does not come up (it is then not connected, and the next start tries again).
  void Start();
  // Stops both halves, deletes the side file; logs 5052.
  void Stop(bool final);
  // Hands the queued events to the applet and opens its configuration window.
  void Configure(HWND parent);
  // After a save under a new name: moves the side file beside the new name.
  void Rehome(const WCHAR* newProjectPath);
  void ApplyEnabled(bool enabled);

  void OnLogEvent(int type, const WCHAR* text, const WCHAR* source) override;

  bool IsConnected() const { return m_connected.load() != 0; }
  const CString& GetSidePath() const { return m_sidePath; }
  size_t GetQueuedEventCount();
  CTabloggerSettings& GetSettings() { return m_settings; }
  // The runtime half's tag tree while connected; null otherwise.
  PlugInTagTree* GetRunningTagTree();
  // The plug-in's runtime and applet objects as attached to the callbacks; null before.
  ITabloggerObject* Runtime() const;
  ITabloggerObject* Applet() const;

 private:
  struct QueuedEvent {
    int type;
    CString text;
    CString source;
  };

  CString SidePathFor(const WCHAR* projectPath) const;
  void EnsureSidePath();
  // The side path set and its folder made: a project is loaded before the data logger
  // starts, on a first start into a program folder that has no such folder yet.
  void EnsureSideFolder();
  void RecordWriteTime();
  std::optional<std::filesystem::file_time_type> SideWriteTime() const;
  // Runs a call into one of the plug-in's objects on the worker, bounded.
  template <typename Call>
  int CallBounded(const char* what, Call call);

  PlugInServer& m_server;
  CLSID m_serverClsid;
  CString m_displayName;
  CString m_modulePath;
  CString m_helpPath;
  CString m_schemaPath;
  PlugInModule m_module;
  std::shared_ptr<CLoggerHostCallback> m_runtimeCallback;
  std::shared_ptr<CLoggerHostCallback> m_appletCallback;
  std::shared_ptr<void> m_callbacks;  // keeps both alive for calls left running
  CTabloggerSettings m_settings;
  ConnectLoggerEntry m_connectRuntime = nullptr;
  ConnectLoggerEntry m_connectApplet = nullptr;

  nx::sync::OrderedRecursiveMutex m_lock{nx::sync::LockLevel::kPluginHost};  // start may be re-entered from re-homing
  CString m_sidePath;
  std::optional<std::filesystem::file_time_type> m_recordedWriteTime;
  WORD m_formatWord = 0;
  std::atomic<int> m_connected{0};
  PlugInRunState m_state;

  nx::sync::OrderedMutex m_queueLock{nx::sync::LockLevel::kEventLogState};
  std::deque<QueuedEvent> m_queue;
};

}  // namespace nx::plugins
