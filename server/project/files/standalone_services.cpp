/*
 * Provides the hooks that the server's model code calls, so that projects can be loaded and saved
 * without the application. Small service classes answer with fixed values, do nothing, or pass the
 * call on to the project and the driver table. One heap object owns them all together with the
 * drivers, and the hooks point into it. Hooks go in before the drivers are enumerated, and the
 * project is emptied before anything is taken down, so the project must outlive this object.
 */
#include "server/project/files/standalone_services.h"

#include <cstdio>
#include <optional>
#include <vector>

#include "platform/text/utf.h"
#include "server/composition/server_hooks.h"
#include "server/model/driver_host/driver.h"
#include "server/model/driver_host/driver_table.h"
#include "server/project/project.h"

namespace nx::project::files {
namespace {

// A null text becomes an empty one, so the log can pass a missing source straight to the format.
std::string Narrow(const WCHAR* text) { return text::Utf16ToUtf8(text != nullptr ? text : u""); }

// Prints "source: text", or the text alone when the source is null. The event number is dropped,
// and an event without text prints nothing.
class StderrLog final : public model::host::EventLog {
 public:
  void AddEvent(int, const WCHAR* text, const WCHAR* source) override {
    if (text == nullptr || *text == u'\0') return;
    std::fprintf(stderr, "%s%s%s\n", Narrow(source).c_str(), source != nullptr ? ": " : "", Narrow(text).c_str());
  }
};

// Holds references only; the driver table and the project have to live as long as it does.
class StandaloneApplication final : public model::host::Application {
 public:
  StandaloneApplication(CDriverTable& drivers, CProject& project, HMODULE resources)
      : m_drivers(drivers), m_project(project), m_resources(resources) {}
  HINSTANCE GetInstanceHandle() override { return nullptr; }
  HWND GetMainWindow() override { return nullptr; }
  HMODULE GetResourceModule() override { return m_resources; }
  CString GetHelpFileExtension() override { return CString(u".chm"); }
  CString GetProfilePath() override { return CString(); }
  CHelpwrapBinding* GetHelpwrap() override { return nullptr; }
  CDriverTable* GetDriverTable() override { return &m_drivers; }
  CTable* GetChannelTable() override { return &m_project.GetChannelTable(); }
  CHostResolver* GetHostResolver() override { return nullptr; }
  void BeginWaitCursor() override {}
  void EndWaitCursor() override {}

 private:
  CDriverTable& m_drivers;
  CProject& m_project;
  HMODULE m_resources;
};

class StandaloneSettings final : public model::host::Settings {
 public:
  DWORD GetResolverCacheSeconds() override { return 30; }
  WCHAR GetCsvDelimiter() override { return u','; }
};

// Tag lookups and internal aliases reach the real project. The calls for items report failure, and
// those for dialogs return at once without a choice.
class StandaloneTagServices final : public model::TagServices {
 public:
  explicit StandaloneTagServices(CProject& project) : m_project(project) {}
  bool ResolveItem(const WCHAR*, DWORD, CItem*) override { return false; }
  bool ActivateItem(CItem*, bool) override { return false; }
  bool ReleaseItem(CItem*) override { return false; }
  CTag* FindTag(const WCHAR* path) override { return m_project.FindTag(path); }
  void CreateInternalAliases(CTableObj* object) override { m_project.GetAliasTable().CreateInternalAliases(object); }
  void RunTagPropertySheet(CTagTable*, CWnd*, CString*) override {}
  CTagGroup* RunTagGroupNameDialog(CTagGroupTable*, CTagGroup*, CWnd*) override { return nullptr; }
  void Pause(DWORD) override {}

 private:
  CProject& m_project;
};

// Sets all 32 bits of the rights mask, so a test for a particular right finds it granted.
class AllRights final : public model::RecordServices {
 public:
  DWORD GetCurrentUserRights() override { return ~DWORD{0}; }
  std::optional<std::vector<CString>> GetNetworkAdapterNames() override { return std::nullopt; }
  DWORD FindNetworkAdapter(CString&) override { return 0; }
};

}  // namespace

// The order of the members matters. They are destroyed from the last to the first, so the hooks go
// while the services they point to still exist, and the driver table outlasts the application
// object that refers to it.
struct StandaloneServices::Parts {
  Parts(CProject& project, HMODULE resources)
      : project(project), application(drivers, project, resources), tags(project) {}
  CProject& project;
  CDriverTable drivers;
  StandaloneApplication application;
  StderrLog log;
  StandaloneSettings settings;
  StandaloneTagServices tags;
  AllRights records;
  std::optional<composition::ScopedServerHooks> hooks;
};

StandaloneServices::StandaloneServices(CProject& project, const std::u16string& driversFolder, HMODULE resources)
    : m_parts(std::make_unique<Parts>(project, resources)) {
  // Installed only now that every part is constructed. The pointers stay valid because the parts
  // live on the heap and do not move.
  m_parts->hooks.emplace(composition::ServerHooks{.runtime = {&m_parts->application, &m_parts->log, &m_parts->settings},
                                                  .channelDirectory = &project.GetChannelTable(),
                                                  .records = &m_parts->records,
                                                  .tags = &m_parts->tags});
  m_parts->drivers.EnumerateDrivers(driversFolder.c_str());
}

// The body runs before m_parts is released, so the channels are deleted while their drivers and
// the hooks are still there.
StandaloneServices::~StandaloneServices() { m_parts->project.Reset(); }

CDriverTable& StandaloneServices::Drivers() { return m_parts->drivers; }

}  // namespace nx::project::files
