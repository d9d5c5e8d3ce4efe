// What the plug-in host tests share: a recording event log and application, a small
// server (tags by item ID, aliases, client counts), a recording client item, and a fixture
// that points the program folder at the stand-in plug-ins and gives each test its own ini
// file and registry.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "common/contract/item.h"
#include "platform/mfc/cstring.h"
#include "platform/paths/paths.h"
#include "server/model/driver_host/runtime_services.h"
#include "server/model/tags/internal_tag.h"
#include "server/runtime/plugin_hosts/plugin_client_counts.h"
#include "server/runtime/plugin_hosts/plugin_manager.h"
#include "server/runtime/plugin_hosts/plugin_server.h"
#include "server/runtime/plugin_hosts/ua_settings.h"
#include "tests/support/server_resources.h"

namespace nx::plugins::test {

struct LoggedEvent {
  int type = 0;
  std::u16string text;
  std::u16string source;
};

class RecordingEventLog final : public nx::model::host::EventLog {
 public:
  void AddEvent(int eventType, const WCHAR* text, const WCHAR* source) override;
  std::vector<LoggedEvent> Events();
  // True when an event's text contains `part`.
  bool Contains(std::u16string_view part);
  void Clear();
  // The server's logging passes every event on to its listeners, after the log.
  void AddListener(CEventLogListener* listener);
  void RemoveListener(CEventLogListener* listener);

 private:
  std::mutex m_lock;
  std::vector<LoggedEvent> m_events;
  std::vector<CEventLogListener*> m_listeners;
};

class TestApplication final : public nx::model::host::Application {
 public:
  HINSTANCE GetInstanceHandle() override { return nullptr; }
  HWND GetMainWindow() override { return nullptr; }
  HMODULE GetResourceModule() override { return nx::test::ServerResources(); }
  CString GetHelpFileExtension() override { return CString(u".chm"); }
  CString GetProfilePath() override { return profilePath; }
  CHelpwrapBinding* GetHelpwrap() override { return nullptr; }
  CDriverTable* GetDriverTable() override { return nullptr; }
  CTable* GetChannelTable() override { return nullptr; }
  CHostResolver* GetHostResolver() override { return nullptr; }
  void BeginWaitCursor() override {}
  void EndWaitCursor() override {}
  CString profilePath;
};

// A client item that records what reaches it.
class RecordingItem final : public CItem {
 public:
  void OnUpdate(const VARIANT& value, const WORD*, const FILETIME*) override;
  void OnInvalidate(WORD, const FILETIME*) override { ++invalidations; }
  void OnWriteComplete(int result, DWORD transaction) override { completions.push_back({result, transaction}); }
  std::vector<CValue> updates;
  int invalidations = 0;
  std::vector<std::pair<int, DWORD>> completions;
};

// The server as the hosts see it, over a handful of internal tags named by item ID.
class FakeServer final : public PlugInServer {
 public:
  FakeServer();
  ~FakeServer() override;

  // A configured tag the project knows by its ID.
  CInternalTag* AddTag(const WCHAR* itemId, DATATYPE type, bool writable, DWORD scanRate = 100);

  BOOL ResolveItem(const WCHAR* itemId, ItemRequest& request, CItem* item) override;
  BOOL AddItemReference(const WCHAR* itemId, ItemRequest& request) override;
  BOOL ReleaseItem(CItem* item) override;
  BOOL ActivateItem(CItem* item, BOOL active) override;
  BOOL WriteItem(CItem* item, const VARIANT& value, DWORD transaction, bool trusted) override;
  BOOL RefreshDeviceOrComputedItem(CItem* item) override;
  bool GetItemComputedTag(CItem* item, ComputedTagInfo& info) override;
  CTag* FindConfiguredTag(const WCHAR* path) override;
  bool FindComputedTag(const WCHAR* path, ComputedTagInfo& info) override;
  BOOL IsValidBranch(const WCHAR* path) override;
  void GetBranches(const WCHAR* path, CStringArray& names) override;
  CTable* GetLeaves(const WCHAR* path) override;
  bool IsAliasDefined(const WCHAR* name) override;
  bool FindAlias(const WCHAR* name, CString& path, DWORD& scanRate) override;
  CString GetProjectPath() override { return projectPath; }
  HWND GetMainWindow() override { return nullptr; }
  int GetEditionCode() override { return editionCode; }
  int GetOtherClientCount() override { return otherClients; }
  void PostLastClientGone(WPARAM parameter) override { lastClientGone.push_back(parameter); }
  void AddLogListener(CEventLogListener* listener) override;
  void RemoveLogListener(CEventLogListener* listener) override;
  void RegisterSettingsCategory(void* category) override { registeredCategories.push_back(category); }
  bool BrowseTag(HWND, CString& itemPath) override;
  bool CheckUser(const WCHAR*, const CString&, DWORD&) override { return false; }

  CString projectPath{u"/projects/plant.opf"};
  int editionCode = 0;
  int otherClients = 0;
  std::vector<WPARAM> lastClientGone;
  std::vector<void*> registeredCategories;
  std::vector<std::u16string> rejectedIds;
  std::map<std::u16string, std::pair<std::u16string, DWORD>> aliases;
  std::map<std::u16string, ComputedTagInfo> computedTags;
  std::u16string browsedPath;
  struct Write {
    CItem* item;
    CValue value;
    DWORD transaction;
    bool trusted;
  };
  std::vector<Write> writes;
  // Read while the plug-in runs only through the count; the list once it has stopped.
  std::vector<std::pair<CItem*, BOOL>> activations;
  std::atomic<std::size_t> activationCount{0};
  RecordingEventLog* log = nullptr;

 private:
  std::map<std::u16string, std::unique_ptr<CInternalTag>> m_tags;
  std::map<CItem*, std::u16string> m_computedItems;
};

class FakeUaSettings final : public UaSettings {
 public:
  void Register() override { ++registered; }
  DWORD GetLimit(const WCHAR* key) override;
  int GetEndpointCount() override { return 1; }
  CString GetEndpointUrl(int index) override { return index == 0 ? CString(u"opc.tcp://plant:49320") : CString(); }
  int GetSecurityPolicyCount(const WCHAR*) override { return 1; }
  CString GetSecurityPolicy(const WCHAR*, int) override { return CString(u"Basic256"); }
  int GetSecurityModeCount(const WCHAR*, const WCHAR*) override { return 2; }
  CString GetSecurityMode(const WCHAR*, const WCHAR*, int index) override {
    return CString(index == 0 ? u"Sign" : u"SignAndEncrypt");
  }
  int registered = 0;
};

// Each test: the stand-in plug-ins in the program folder, a fresh ini file and registry,
// the recording log installed, the stub script reset, a short call time limit.
class PlugInHostTest : public ::testing::Test {
 protected:
  PlugInHostTest();
  ~PlugInHostTest() override;

  // The program folder of the complete stubs, of the partial ones, or a folder of the test's.
  static std::u16string CompleteFolder();
  static std::u16string PartialFolder();
  std::filesystem::path TempFolder() const { return m_temp; }

  void WriteIni(const std::string& text);

  RecordingEventLog log;
  TestApplication application;
  FakeServer server;
  PlugInClientCounts counts;
  FakeUaSettings uaSettings;

 private:
  std::filesystem::path m_temp;
  nx::model::host::ScopedRuntimeServices m_services;
  std::unique_ptr<nx::paths::ScopedProgramFolder> m_folder;
};

// Saves the manager's plug-in list under a "Project" root into the file; true when saved.
bool SaveProjectXml(CPlugInManager& manager, const std::filesystem::path& file);
// Loads the plug-in list of such a file, with the plug-in's prefix declared; true when loaded.
bool LoadProjectXml(CPlugInManager& manager, const std::filesystem::path& file, const WCHAR* plugInPrefix);

// Sets the program folder for a scope.
using ScopedFolder = nx::paths::ScopedProgramFolder;

}  // namespace nx::plugins::test
