/*
 * Plays both neighbours of the connector under test, the host that calls it back and the interface
 * layer below it, and sets the connector up between them. The host answers from a table of tags
 * and tracks which items are attached and active. The layer turns calls into LayerCall records
 * that pass through Record, which either stores them or throws the failure set for their kind.
 * Each fake guards its state with one mutex, because the connector's runtime thread makes calls
 * while the test reads the records. The fixture starts the connector over both and drives its
 * runtime by moving a simulated tick.
 */
#include "plugins/oracle/oralink/tests/fake_host.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/text/utf.h"
#include "tests/support/wait_until.h"

namespace nx::oralink::test {

BOOL FakeOracleHost::GetItemInfo(const WCHAR* itemId, VARTYPE* type, BOOL* unavailable) {
  std::lock_guard lock(m_lock);
  *unavailable = FALSE;
  const auto found = m_tags.find(itemId);
  // An unknown tag leaves the type as the caller set it, though the unavailable flag has already
  // been cleared.
  if (found == m_tags.end()) return FALSE;
  *type = found->second.type;
  return TRUE;
}

BOOL FakeOracleHost::AddItem(CItem* item, const WCHAR* itemId, VARTYPE* type, DWORD* scanRate, BOOL* rejected,
                             CString* description) {
  std::lock_guard lock(m_lock);
  // Recorded before the lookup, so an add refused for an unknown tag shows in Calls() too.
  // Releases and activations are recorded only for attached items.
  m_calls.push_back("add " + nx::text::Utf16ToUtf8(itemId));
  *rejected = FALSE;
  const auto found = m_tags.find(itemId);
  if (found == m_tags.end()) return FALSE;
  *type = found->second.type;
  *scanRate = 100;
  if (description != nullptr) *description = found->second.description.c_str();
  // Attaching does not activate: Active() finds the item only after ActivateItem. Several items
  // may be attached to one tag, since the map is keyed by the item.
  m_attached[item] = itemId;
  return TRUE;
}

BOOL FakeOracleHost::ReleaseItem(CItem* item) {
  std::lock_guard lock(m_lock);
  const auto found = m_attached.find(item);
  if (found == m_attached.end()) return FALSE;
  m_calls.push_back("release " + nx::text::Utf16ToUtf8(found->second));
  // The flag goes with the attachment; otherwise a later item allocated at the same address would
  // count as active as soon as it was added.
  m_active.erase(item);
  m_attached.erase(found);
  return TRUE;
}

BOOL FakeOracleHost::ActivateItem(CItem* item, BOOL active) {
  std::lock_guard lock(m_lock);
  const auto found = m_attached.find(item);
  if (found == m_attached.end()) return FALSE;
  // Recorded even when the item already is in the requested state, so repeated activations can be
  // counted.
  m_calls.push_back(std::string(active ? "activate " : "deactivate ") + nx::text::Utf16ToUtf8(found->second));
  m_active[item] = active != FALSE;
  return TRUE;
}

BOOL FakeOracleHost::GetComplexTagElements(CItem* item, CStringArray* names) {
  std::lock_guard lock(m_lock);
  const auto found = m_attached.find(item);
  if (found == m_attached.end()) return FALSE;
  // The lookup finds an existing entry: AddItem attaches known tags only, and tags are replaced
  // but never removed.
  const FakeTag& tag = m_tags[found->second];
  // A plain tag answers FALSE and leaves the caller's list untouched.
  if (tag.elements.empty()) return FALSE;
  names->RemoveAll();
  for (const auto& name : tag.elements) names->Add(CString(name.c_str()));
  return TRUE;
}

void FakeOracleHost::LogEvent(int type, const WCHAR* text) {
  std::lock_guard lock(m_lock);
  EXPECT_EQ(type, 2) << "every message of the connector is an error";
  m_events.emplace_back(text);
}

void FakeOracleHost::AddTag(const std::u16string& reference, FakeTag tag) {
  std::lock_guard lock(m_lock);
  m_tags[reference] = std::move(tag);
}

CItem* FakeOracleHost::Active(const std::u16string& reference) {
  std::lock_guard lock(m_lock);
  // With several active items on one tag, the first in the map's pointer order is returned, not
  // the first one added.
  for (const auto& [item, name] : m_attached)
    if (name == reference && m_active[item]) return item;
  return nullptr;
}

std::vector<std::string> FakeOracleHost::Calls() {
  std::lock_guard lock(m_lock);
  return m_calls;
}

std::vector<std::u16string> FakeOracleHost::Events() {
  std::lock_guard lock(m_lock);
  return m_events;
}

size_t FakeOracleHost::EventCount(std::u16string_view part) {
  std::lock_guard lock(m_lock);
  size_t count = 0;
  // An event counts once however often it holds the part, and an empty part matches every event.
  for (const auto& event : m_events) count += event.find(part) != std::u16string::npos ? 1 : 0;
  return count;
}

// The caller must hold m_lock; the mutex is not recursive, so locking here again would deadlock. A
// throw from here releases it through the caller's guard.
void RecordingLayer::Record(LayerCall call) {
  auto failure = m_failures.find(call.what);
  if (failure != m_failures.end()) {
    const std::string message = failure->second;
    // A failed call keeps only its kind and name. As its kind becomes "failed update", say,
    // Calls("update") returns the successful ones alone, while Sequence() does show the failure.
    m_calls.push_back(LayerCall{"failed " + call.what, call.name});
    throw vextexception(message.c_str());
  }
  m_calls.push_back(std::move(call));
}

void RecordingLayer::Initialize(vextconfig& config) {
  std::lock_guard lock(m_lock);
  // Stored before Record may throw, so the log function and the prefix are available even when
  // "initialize" is set to fail.
  m_logFunction = config.getLogFunc();
  m_prefix = config.getItemPrependIdentifier() != nullptr ? config.getItemPrependIdentifier() : u"";
  Record(LayerCall{"initialize", config.getStoragePath() != nullptr ? config.getStoragePath() : u""});
}

uint32_t RecordingLayer::RegisterConnection(const vextdbconfig& config) {
  std::lock_guard lock(m_lock);
  LayerCall call{"connection"};
  call.userName = config.getDbUserName();
  call.password = config.getDbPassword();
  call.connectString = config.getDbConnectString();
  call.mesUser = config.getMESUserName() != nullptr ? config.getMESUserName() : "";
  call.type = config.getDbType();
  call.convertsTime = config.getDoConvTZ();
  call.bias = config.getConvTZI()->Bias;
  call.connection = m_nextHandle;
  Record(std::move(call));
  // Advanced only once Record has returned, so a failed registration uses up no handle.
  // Connections and items share the counter: a first connection gets 100 and an item after it 101.
  return m_nextHandle++;
}

void RecordingLayer::DeregisterConnection(uint32_t connection) {
  std::lock_guard lock(m_lock);
  LayerCall call{"-connection"};
  call.connection = connection;
  Record(std::move(call));
}

uint32_t RecordingLayer::RegisterItem(const vextitemdef& item) {
  std::lock_guard lock(m_lock);
  // An item with a parent is recorded by its path: parent "T" and name "a" give "T/a".
  std::u16string name = item.parentName != nullptr ? std::u16string(item.parentName) + u"/" : u"";
  name += item.name;
  LayerCall call{"item", name};
  // For items this field holds the item's own handle, not its connection's, which lets a test pair
  // it with the later "-item" record.
  call.connection = m_nextHandle;
  Record(std::move(call));
  return m_nextHandle++;
}

void RecordingLayer::DeregisterItem(uint32_t item) {
  std::lock_guard lock(m_lock);
  LayerCall call{"-item"};
  call.connection = item;
  Record(std::move(call));
}

void RecordingLayer::UpdateItems(uint32_t count, const vextitemvalue* values, uint32_t connection) {
  std::lock_guard lock(m_lock);
  LayerCall call{"update"};
  call.connection = connection;
  call.owned = std::make_shared<std::vector<nx::com::OwnedVariant>>();
  for (uint32_t i = 0; i < count; ++i) call.owned->emplace_back(values[i].value);
  // A second loop, because the views may be taken only when the vector has stopped growing and its
  // variants stay in place.
  for (uint32_t i = 0; i < count; ++i) {
    call.values.push_back(values[i]);
    call.values.back().value = (*call.owned)[i].Get();
  }
  Record(std::move(call));
}

void RecordingLayer::AddMesItem(uint32_t connection, const WCHAR* name, const WCHAR* description, uint32_t expiryMs) {
  std::lock_guard lock(m_lock);
  LayerCall call{"mes", name};
  call.connection = connection;
  call.expiryMs = expiryMs;
  // A "mes" record carries the item's description in mesUser, converted to UTF-8.
  call.mesUser = nx::text::Utf16ToUtf8(description);
  Record(std::move(call));
}

void RecordingLayer::DeleteMesItem(uint32_t connection, const WCHAR* name) {
  std::lock_guard lock(m_lock);
  LayerCall call{"-mes", name};
  call.connection = connection;
  Record(std::move(call));
}

void RecordingLayer::Fail(const std::string& what, const std::string& message) {
  std::lock_guard lock(m_lock);
  m_failures[what] = message;
}

void RecordingLayer::Succeed(const std::string& what) {
  std::lock_guard lock(m_lock);
  m_failures.erase(what);
}

// The kind must match exactly: "item" returns neither "-item" nor "failed item" records.
std::vector<LayerCall> RecordingLayer::Calls(const std::string& what) {
  std::lock_guard lock(m_lock);
  std::vector<LayerCall> calls;
  for (const auto& call : m_calls)
    if (call.what == what) calls.push_back(call);
  return calls;
}

std::vector<std::string> RecordingLayer::Sequence() {
  std::lock_guard lock(m_lock);
  std::vector<std::string> sequence;
  // Successful updates are left out, so the order of registrations can be compared without
  // depending on how many updates ran. Entries read like "item T/a", or just "-connection" when
  // there is no name.
  for (const auto& call : m_calls)
    if (call.what != "update")
      sequence.push_back(call.what + (call.name.empty() ? "" : " " + nx::text::Utf16ToUtf8(call.name)));
  return sequence;
}

// The members are built before this body runs, so the simulated clocks and the recording layer are
// already in place when the plugin initializes.
ConnectorTest::ConnectorTest() {
  std::filesystem::create_directories(folder.Os("plugins"));
  plugin.SetModulePath(folder.Wide("plugins/oralink.dll"));
  EXPECT_EQ(plugin.Initialize(&host, u"\\\\PC\\Server\\"), 1);
}

ConnectorTest::~ConnectorTest() {
  // The runtime is stopped while the host, the layer and the clocks still exist; members are
  // destroyed only after this body.
  plugin.Stop();
  plugin.Uninitialize();
}

void ConnectorTest::AdvanceTick(DWORD ms) {
  // Unlike Tick(), this does not check that a step ran, so it also fits an advance too small to
  // make one due.
  tick.Advance(ms);
  // The runtime polls the tick in short slices; give it a few of them.
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
}

void ConnectorTest::Tick() {
  // Read before the clock moves, so that a step taken immediately afterwards is not missed.
  const unsigned before = plugin.TickCount();
  // The runtime counts its interval from the tick it reads after its last step has counted:
  // a step that counted but had not read the tick yet when the tick moved on waits a whole
  // interval from there. The tick then moves on once more; a runtime that is only slow (a
  // loaded machine may not run its thread for seconds) still takes one step for both.
  for (int moves = 0; moves < 3; ++moves) {
    tick.Advance(COraclePlugin::kTickMs);
    // Each move gets up to ten seconds, so a runtime that never steps fails after about thirty.
    if (nx::test::WaitUntil([&] { return plugin.TickCount() > before; }, std::chrono::seconds(10))) return;
  }
  FAIL() << "the runtime ticked";
}

CHubConnection* ConnectorTest::AddMoc(const CString& name, bool goodOnly) {
  auto* connection = new CHubConnection();
  connection->SetName(name);
  connection->SetUserName(u"scott");
  connection->SetPassword(u"tiger");
  connection->SetConnectionString(u"lineDb");
  connection->SetGoodUpdatesOnly(goodOnly);
  // A null parent adds the object at the top level; items pass their connection instead. A refusal
  // is reported but does not end the test, and the pointer is returned all the same.
  EXPECT_EQ(plugin.AddObject(nullptr, connection, true), 1);
  return connection;
}

CMesConnection* ConnectorTest::AddMes(const CString& name) {
  auto* connection = new CMesConnection();
  connection->SetName(name);
  connection->SetApplicationUserId(u"mesapp");
  EXPECT_EQ(plugin.AddObject(nullptr, connection, true), 1);
  return connection;
}

CHubItem* ConnectorTest::AddHubItem(COracleConnection* connection, const CString& reference) {
  auto* item = new CHubItem();
  item->SetName(reference);
  EXPECT_EQ(plugin.AddObject(connection, item, true), 1);
  return item;
}

CMesItem* ConnectorTest::AddMesItem(COracleConnection* connection, const CString& reference) {
  auto* item = new CMesItem();
  item->SetName(reference);
  EXPECT_EQ(plugin.AddObject(connection, item, true), 1);
  return item;
}

}  // namespace nx::oralink::test
