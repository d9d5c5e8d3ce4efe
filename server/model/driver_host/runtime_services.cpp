#include "server/model/driver_host/runtime_services.h"

#include <atomic>

#include "platform/paths/paths.h"

namespace nx::host {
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
};

NeutralApplication g_neutralApplication;
NeutralEventLog g_neutralEventLog;
NeutralSettings g_neutralSettings;

std::atomic<Application*> g_application{nullptr};
std::atomic<EventLog*> g_eventLog{nullptr};
std::atomic<Settings*> g_settings{nullptr};

template <typename Service>
Service& InstalledOr(const std::atomic<Service*>& installed, Service& neutral) {
  Service* service = installed.load();
  return service != nullptr ? *service : neutral;
}

}  // namespace

RuntimeServices InstallRuntimeServices(const RuntimeServices& services) {
  return RuntimeServices{g_application.exchange(services.application), g_eventLog.exchange(services.eventLog),
                         g_settings.exchange(services.settings)};
}

Application& App() { return InstalledOr(g_application, static_cast<Application&>(g_neutralApplication)); }
EventLog& Log() { return InstalledOr(g_eventLog, static_cast<EventLog&>(g_neutralEventLog)); }
Settings& ServerSettings() { return InstalledOr(g_settings, static_cast<Settings&>(g_neutralSettings)); }

}  // namespace nx::host
