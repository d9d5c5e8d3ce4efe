#include "server/model/driver_host/runtime_services.h"

#include "platform/paths/paths.h"

namespace nx::model::host {
namespace {

// Answers of a server whose runtime has not installed its objects.
class NeutralApplication final : public Application {
 public:
  HINSTANCE GetInstanceHandle() override { return nullptr; }
  HWND GetMainWindow() override { return nullptr; }
  HMODULE GetResourceModule() override { return nullptr; }
  CString GetHelpFileExtension() override { return CString(u".chm"); }
  CString GetProfilePath() override { return CString((nx::paths::ProgramFolder() + u"nexhost.ini").c_str()); }
  CHelpwrapBinding* GetHelpwrap() override { return nullptr; }
  CDriverTable* GetDriverTable() override { return nullptr; }
  CTable* GetChannelTable() override { return nullptr; }
  CHostResolver* GetHostResolver() override { return nullptr; }
  void BeginWaitCursor() override {}
  void EndWaitCursor() override {}
};

class NeutralEventLog final : public EventLog {
 public:
  void AddEvent(int, const WCHAR*, const WCHAR*) override {}
};

class NeutralSettings final : public Settings {
 public:
  DWORD GetResolverCacheSeconds() override { return 30; }
  WCHAR GetCsvDelimiter() override { return u','; }
};

NeutralApplication g_neutralApplication;
NeutralEventLog g_neutralEventLog;
NeutralSettings g_neutralSettings;

ServiceSlot<Application> g_application{"the application object", g_neutralApplication};
ServiceSlot<EventLog> g_eventLog{"the event log", g_neutralEventLog};
ServiceSlot<Settings> g_settings{"the server settings", g_neutralSettings};

}  // namespace

RuntimeServices InstallRuntimeServices(RuntimeServices services) {
  return RuntimeServices{g_application.Install(services.application), g_eventLog.Install(services.eventLog),
                         g_settings.Install(services.settings)};
}

Application& App() { return g_application.Get(); }
EventLog& Log() { return g_eventLog.Get(); }
Settings& ServerSettings() { return g_settings.Get(); }

}  // namespace nx::model::host
