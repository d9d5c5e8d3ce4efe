/*
 * Plays the server around the plug-in hosts for their tests: an event log that keeps what it is
 * given, a tag server backed by maps that the test fills, and a fixture that prepares a temporary
 * folder per test. An item enters through ResolveItem, which uses AddItemReference for the lookup
 * and then either attaches the item to a tag or notes it as computed; ReleaseItem undoes whichever
 * happened. Writes and activations are only recorded and never reach a tag, so tests read them
 * back from the public vectors.
 */
#include "server/runtime/plugin_hosts/tests/plugin_test_support.h"

#include <fstream>

#include "common/contract/tag.h"
#include "common/xml/xml_file.h"
#include "platform/registry/registry_store.h"
#include "server/model/tags/tag_table.h"
#include "server/runtime/plugin_hosts/plugin_module.h"
#include "server/runtime/plugin_hosts/tests/stubs/stub_script.h"

namespace nx::plugins::test {

void RecordingEventLog::AddEvent(int eventType, const WCHAR* text, const WCHAR* source) {
  std::vector<CEventLogListener*> listeners;
  {
    // Only the recording and the copy of the listener list happen under the lock. The mutex is not
    // recursive, so a listener that called Events or RemoveListener from OnLogEvent would deadlock
    // if it were still held.
    std::lock_guard lock(m_lock);
    m_events.push_back(LoggedEvent{eventType, text != nullptr ? text : u"", source != nullptr ? source : u""});
    listeners = m_listeners;
  }
  for (CEventLogListener* listener : listeners)
    listener->OnLogEvent(eventType, text, source != nullptr ? source : u"nexhost");
}

std::vector<LoggedEvent> RecordingEventLog::Events() {
  std::lock_guard lock(m_lock);
  return m_events;
}

bool RecordingEventLog::Contains(std::u16string_view part) {
  // Events takes the lock and returns a copy, so this method must not lock as well; the search
  // runs on that snapshot.
  for (const LoggedEvent& event : Events()) {
    if (event.text.find(part) != std::u16string::npos) return true;
  }
  return false;
}

void RecordingEventLog::Clear() {
  std::lock_guard lock(m_lock);
  m_events.clear();
}

void RecordingEventLog::AddListener(CEventLogListener* listener) {
  std::lock_guard lock(m_lock);
  m_listeners.push_back(listener);
}

void RecordingEventLog::RemoveListener(CEventLogListener* listener) {
  std::lock_guard lock(m_lock);
  // Removes all occurrences of the pointer, so a listener added twice is gone after one call; an
  // unknown one is ignored.
  std::erase(m_listeners, listener);
}

void RecordingItem::OnUpdate(const VARIANT& value, const WORD*, const FILETIME*) { updates.emplace_back(value); }

FakeServer::FakeServer() = default;
FakeServer::~FakeServer() = default;

CInternalTag* FakeServer::AddTag(const WCHAR* itemId, DATATYPE type, bool writable, DWORD scanRate) {
  auto tag = std::make_unique<CInternalTag>(itemId, type, writable);
  tag->SetScanRate(scanRate);
  tag->SetDescription(u"configured");
  // The map owns the tag and the caller gets a plain pointer. It stays valid until the server is
  // destroyed or AddTag is called again with the same ID, which replaces the tag.
  CInternalTag* raw = tag.get();
  m_tags[itemId] = std::move(tag);
  return raw;
}

BOOL FakeServer::ResolveItem(const WCHAR* itemId, ItemRequest& request, CItem* item) {
  if (!AddItemReference(itemId, request)) return FALSE;
  const auto computed = computedTags.find(itemId);
  if (computed != computedTags.end()) {
    // A computed item has no configured tag to attach to, so this map is what later lets
    // ReleaseItem and GetItemComputedTag recognise it.
    m_computedItems[item] = itemId;
    return TRUE;
  }
  // A rejected item still counts as resolved: the caller gets TRUE with request.rejected set, but
  // the item is not attached to the tag.
  if (request.rejected) return TRUE;
  request.configuredTag->AddClientItem(item);
  return TRUE;
}

BOOL FakeServer::AddItemReference(const WCHAR* itemId, ItemRequest& request) {
  const std::u16string id(itemId);
  // Computed tags are looked up first and hide a configured tag of the same ID. Their data type
  // overwrites the requested one, while a configured tag supplies its type only when the request
  // asks for DATATYPE_DEFAULT.
  if (computedTags.count(id) != 0) {
    request.dataType = computedTags[id].dataType;
    request.computed = true;
    return TRUE;
  }
  const auto found = m_tags.find(id);
  if (found == m_tags.end()) return FALSE;
  CInternalTag* tag = found->second.get();
  if (request.dataType == DATATYPE_DEFAULT) request.dataType = tag->GetClientDataType();
  request.writable = tag->GetReadWrite();
  request.configuredTag = tag;
  request.rejected = std::find(rejectedIds.begin(), rejectedIds.end(), id) != rejectedIds.end();
  return TRUE;
}

BOOL FakeServer::ReleaseItem(CItem* item) {
  if (item == nullptr) return FALSE;
  // Erasing doubles as the test for a computed item: a count of 1 means it was one and is now
  // released, and a second release falls through to the tag check.
  if (m_computedItems.erase(item) != 0) return TRUE;
  if (item->GetTag() == nullptr) return FALSE;
  item->GetTag()->RemoveClientItem(item);
  return TRUE;
}

BOOL FakeServer::ActivateItem(CItem* item, BOOL active) {
  // The entry is stored before the counter rises, so a count of 3 means that three entries are
  // already in the list.
  activations.emplace_back(item, active);
  ++activationCount;
  return TRUE;
}

BOOL FakeServer::WriteItem(CItem* item, const VARIANT& value, DWORD transaction, bool trusted) {
  writes.push_back(Write{item, CValue(value), transaction, trusted});
  return TRUE;
}

BOOL FakeServer::RefreshDeviceOrComputedItem(CItem*) { return FALSE; }

bool FakeServer::GetItemComputedTag(CItem* item, ComputedTagInfo& info) {
  const auto found = m_computedItems.find(item);
  if (found == m_computedItems.end()) return false;
  // Only the ID was kept at resolve time, so the details are read afresh and show changes a test
  // has since made to computedTags.
  info = computedTags[found->second];
  return true;
}

CTag* FakeServer::FindConfiguredTag(const WCHAR* path) {
  const auto found = m_tags.find(path);
  return found != m_tags.end() ? found->second.get() : nullptr;
}

bool FakeServer::FindComputedTag(const WCHAR* path, ComputedTagInfo& info) {
  const auto found = computedTags.find(path);
  if (found == computedTags.end()) return false;
  info = found->second;
  return true;
}

BOOL FakeServer::IsValidBranch(const WCHAR* path) { return std::u16string(path) == u"Line1"; }

void FakeServer::GetBranches(const WCHAR* path, CStringArray& names) {
  if (std::u16string(path).empty()) names.Add(u"Line1");
}

CTable* FakeServer::GetLeaves(const WCHAR*) { return nullptr; }

bool FakeServer::IsAliasDefined(const WCHAR* name) { return aliases.count(name) != 0; }

bool FakeServer::FindAlias(const WCHAR* name, CString& path, DWORD& scanRate) {
  const auto found = aliases.find(name);
  if (found == aliases.end()) return false;
  // The pair holds the path first and the scan rate second. On a miss both outputs are left as the
  // caller set them.
  path = found->second.first.c_str();
  scanRate = found->second.second;
  return true;
}

// Needs the log pointer to be set, which the fixture's constructor does.
void FakeServer::AddLogListener(CEventLogListener* listener) { log->AddListener(listener); }
void FakeServer::RemoveLogListener(CEventLogListener* listener) { log->RemoveListener(listener); }

bool FakeServer::BrowseTag(HWND, CString& itemPath) {
  itemPath = browsedPath.c_str();
  // An empty browsedPath acts out a browse that ends without a choice.
  return !browsedPath.empty();
}

DWORD FakeUaSettings::GetLimit(const WCHAR* key) {
  const std::u16string name(key);
  if (name == u"MaxSessionCount") return 100;
  if (name == u"MaxNotificationsPerPublish") return 65536;
  return 7;
}

// The test's name is available because gtest builds the fixture while that test is current. The
// services hold pointers to the application and log, which are declared earlier in the class and
// so are built before them and destroyed after them.
PlugInHostTest::PlugInHostTest()
    : m_temp(std::filesystem::temp_directory_path() /
             ("nx_plugin_hosts_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name())),
      m_services(nx::model::host::RuntimeServices{&application, &log, nullptr}) {
  // The seed and test name can repeat from run to run, so leftovers are cleared before the folder
  // is made.
  std::filesystem::remove_all(m_temp);
  std::filesystem::create_directories(m_temp);
  application.profilePath = CString(nx::paths::FromOs((m_temp / "nexhost.ini").string()).c_str());
  nx::registry::UseStoreFile(nx::paths::FromOs((m_temp / "registry.reg").string()));
  m_folder = std::make_unique<nx::paths::ScopedProgramFolder>(CompleteFolder());
  server.log = &log;
  stubs::Reset();
  SetCallTimeLimitMs(2000);
}

PlugInHostTest::~PlugInHostTest() {
  // Wakes stub calls still blocked in a planned hang before the folder and the members they may
  // depend on go away.
  stubs::ReleaseHung();
  m_folder.reset();
  std::error_code error;
  // The error_code overload reports a failed delete instead of throwing, since an exception
  // leaving a destructor would end the test program.
  std::filesystem::remove_all(m_temp, error);
}

std::u16string PlugInHostTest::CompleteFolder() { return nx::paths::FromOs(NX_PLUGIN_STUBS_DIR "/"); }
std::u16string PlugInHostTest::PartialFolder() { return nx::paths::FromOs(NX_PLUGIN_VARIANTS_DIR "/partial/"); }

void PlugInHostTest::WriteIni(const std::string& text) {
  // Writes to the path that application.profilePath names, replacing the earlier contents.
  std::ofstream out(m_temp / "nexhost.ini", std::ios::trunc);
  out << text;
}

bool SaveProjectXml(CPlugInManager& manager, const std::filesystem::path& file) {
  CXmlFile xml;
  if (!xml.Open(CString(nx::paths::FromOs(file.string()).c_str()), IXmlFile::modeWrite, nullptr)) return false;
  void* root = xml.WriteElement(nullptr, nullptr, u"Project", false, u"");
  // The checks run left to right, so the attribute is written only on a root that exists, and the
  // manager saves only once the prefix is declared.
  if (root == nullptr || !xml.WriteAttribute(root, u"xmlns:nexhost", u"http://nexhost.local/schemas/nexhost") ||
      !manager.SaveXml(&xml, root))
    return false;
  xml.Close();
  return true;
}

bool LoadProjectXml(CPlugInManager& manager, const std::filesystem::path& file, const WCHAR* plugInPrefix) {
  CXmlFile xml;
  xml.AddNamespace(u"xmlns:nexhost='http://nexhost.local/schemas/nexhost'");
  // Starting from a CString makes each + join text. A prefix of abc declares xmlns:abc for the
  // schema name ending in /abc.
  xml.AddNamespace(CString(u"xmlns:") + plugInPrefix + u"='http://nexhost.local/schemas/" + plugInPrefix + u"'");
  if (!xml.Open(CString(nx::paths::FromOs(file.string()).c_str()), IXmlFile::modeRead, nullptr)) return false;
  return manager.LoadXml(&xml, xml.GetElement(nullptr, nullptr, u"Project", false)) != FALSE;
}

}  // namespace nx::plugins::test
