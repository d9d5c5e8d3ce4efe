// The application's side of the service interfaces through which the parts below reach it:
// the driver host's application object, the records' user rights and adapter list, the tags'
// item service, the dialogs' help, the OPC server's application, the project files' host, the
// project's client counter and the plug-in hosts' server. Each forwards to the application
// object and the project it owns.
#pragma once

#include <condition_variable>
#include <mutex>
#include <vector>

#include "platform/sync/ordered_mutex.h"
#include "server/model/dialogs/dialog_services.h"
#include "server/model/driver_host/runtime_services.h"
#include "server/model/records/record_services.h"
#include "server/model/tags/tag_services.h"
#include "server/opc/tag_database.h"
#include "server/project/files/project_file_host.h"
#include "server/project/project_hosts.h"
#include "server/runtime/plugin_hosts/plugin_server.h"

namespace nx::app {

class CServerApp;

class AppServices final : public model::host::Application,
                          public model::host::EventLog,
                          public model::RecordServices,
                          public model::TagServices,
                          public opc::OpcApplication,
                          public project::files::ProjectFileHost,
                          public project::ClientCounter {
 public:
  explicit AppServices(CServerApp& app) : m_app(app) {}

  // ---- model::host::Application ----
  HINSTANCE GetInstanceHandle() override { return nullptr; }
  HWND GetMainWindow() override;
  HMODULE GetResourceModule() override;
  CString GetHelpFileExtension() override { return CString(u".chm"); }
  CString GetProfilePath() override;
  CHelpwrapBinding* GetHelpwrap() override;
  CDriverTable* GetDriverTable() override;
  CTable* GetChannelTable() override;
  CHostResolver* GetHostResolver() override;
  void BeginWaitCursor() override {}
  void EndWaitCursor() override {}

  // ---- model::host::EventLog: the application's LogEvent ----
  void AddEvent(int eventType, const WCHAR* text, const WCHAR* source) override;

  // ---- model::RecordServices ----
  DWORD GetCurrentUserRights() override;
  std::optional<std::vector<CString>> GetNetworkAdapterNames() override;
  DWORD FindNetworkAdapter(CString& name) override;

  // ---- model::TagServices ----
  bool ResolveItem(const WCHAR* itemId, DWORD scanRate, CItem* item) override;
  bool ActivateItem(CItem* item, bool active) override;
  bool ReleaseItem(CItem* item) override;
  CTag* FindTag(const WCHAR* path) override;
  void CreateInternalAliases(CTableObj* object) override;
  void RunTagPropertySheet(CTagTable* table, CWnd* parent, CString* name) override;
  CTagGroup* RunTagGroupNameDialog(CTagGroupTable* table, CTagGroup* group, CWnd* parent) override;
  void Pause(DWORD milliseconds) override;

  // Opens the server's help at a topic (the dialogs' help, through the undo services).
  void WinHelp(DWORD data, UINT command);

  // ---- opc::OpcApplication ----
  int RegisterSettingsCategory(opc::OpcSettingsCategory& category) override;
  std::u16string LoadString(UINT id) override;
  HRESULT CreateServerInterface(IUnknown* server, REFIID iid, void** object) override;
  std::uintptr_t BeginTraceEvent(int, const std::u16string&) override { return 0; }
  void AddTraceLine(std::uintptr_t, const std::u16string&) override {}
  void EndTraceEvent(std::uintptr_t) override {}
  int GetEditionCode() override;
  void OnLastClientGone() override;

  // ---- project::files::ProjectFileHost ----
  void StopServingModules() override;
  void StartServingModules() override;
  void CloseProjectViews() override;
  void ReloadProjectViews() override;
  void RepaintMainWindow() override;
  void OnProjectSaved() override;
  void AddToRecentFiles(const WCHAR* path) override;
  void SetServiceDefaultProject(const WCHAR* path) override;

  // ---- project::ClientCounter ----
  DWORD GetClientCount() override;

  // The plug-in hosts' event listeners; TellListeners tells each of an event (any thread).
  // Listeners are called without the list's lock held; an event that a listener logs while
  // it is told (its own failure) goes to the event log but not to the listeners again. A
  // listener removed is called no more once RemoveLogListener returns.
  void AddLogListener(plugins::CEventLogListener* listener);
  void RemoveLogListener(plugins::CEventLogListener* listener);
  void TellListeners(int type, const WCHAR* text, const WCHAR* source);

 private:
  CServerApp& m_app;
  nx::sync::OrderedMutex m_listenerLock{nx::sync::LockLevel::kEventLogState};
  std::condition_variable_any m_listenersIdle;
  std::vector<plugins::CEventLogListener*> m_listeners;  // newest first
  // The threads telling listeners now.
  int m_telling = 0;
};

}  // namespace nx::app
