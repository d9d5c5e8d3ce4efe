/*
 * Runs one worker per channel that holds the COM connection to an OPC server and drives the
 * channel's groups. Attaching and detaching tags happens outside the worker: it changes m_devices
 * under m_lock and queues group adds and removals, which the worker carries out in Step, a state
 * machine over Connect, WaitToRetry, Connected and Idle. Write results go the other way, through
 * m_writeCompletions, until the channel's tick collects them. Where both locks are needed, the
 * registry's is taken before the core's.
 */
#include "drivers/clients/opclink/connection.h"

#include <algorithm>
#include <mutex>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "drivers/clients/opclink/server_identity.h"
#include "drivers/clients/opclink/strings.h"
#include "drivers/vallib_3/services.h"
#include "drivers/vallib_3/tag_fields.h"
#include "platform/com/apartment.h"
#include "platform/com/class_registry.h"
#include "platform/com/connection_points.h"
#include "platform/com/persist_file.h"
#include "platform/com/task_memory.h"
#include "platform/opc/opc_categories.h"
#include "platform/resources/library.h"
#include "platform/sync/tick_wait.h"
#include "platform/win/clock.h"

namespace nx::opclink {
namespace {

constexpr DWORD kStepMs = 10;

std::u16string Wide(const CString& text) {
  return std::u16string(static_cast<const WCHAR*>(text), static_cast<std::size_t>(text.GetLength()));
}

std::u16string NameOf(CTableObj* record) {
  const WCHAR* name = record != nullptr ? record->GetName() : nullptr;
  return name != nullptr ? std::u16string(name) : std::u16string();
}

}  // namespace

// Joins the parent's name and the device's with a dot. A missing name counts as empty, so a device
// D1 without a parent gives ".D1"; a null device gives an empty string.
std::u16string DeviceFullName(CDevice* device) {
  if (device == nullptr) return {};
  return NameOf(device->GetParent()) + u"." + NameOf(device);
}

ConnectionCore::ConnectionCore(CChannel* channel, std::u16string channelName)
    : m_channel(channel), m_channelName(std::move(channelName)) {}

ConnectionCore::~ConnectionCore() {
  // The groups go while the queues they post to are still there.
  std::map<CDevice*, std::shared_ptr<OpcGroup>> devices;
  {
    std::lock_guard lock(m_lock);
    devices.swap(m_devices);
  }
  // Cleared after m_lock is released, so that dropping the map's references never destroys a group
  // under the lock.
  devices.clear();
  m_groupOps.TakeAll();
  ReleaseInterfaces();
}

// The worker copies the settings whenever it needs them: new intervals count from its next step, a
// new server or machine name only from the next connect.
void ConnectionCore::UseSettings(const ChannelSettings& settings) {
  std::lock_guard lock(m_lock);
  m_settings = settings;
}

// ---- tags ----

void ConnectionCore::AttachTag(CScanTag& record, CDevice* device, const ChannelSettings& channel,
                               const DeviceSettings& settings, const std::u16string& deviceFullName,
                               const std::u16string& address) {
  std::shared_ptr<OpcGroup> group;
  {
    std::lock_guard lock(m_lock);
    // Edits made while the channel was idle take effect with its first tag.
    if (m_attached == 0) m_settings = channel;
    // The map entry and its queued add are made under one lock, so TearDownGroups, which reads
    // both under it, never sees the one without the other.
    std::shared_ptr<OpcGroup>& held = m_devices[device];
    if (held == nullptr) {
      held = OpcGroup::Make(device, *this, settings, deviceFullName);
      m_groupOps.Push({false, held});
    }
    group = held;
    ++m_attached;
  }
  std::shared_ptr<OpcItem> item;
  group->AttachTag(address, item);
  // The link holds raw pointers. The group behind it stays alive through m_devices until its last
  // tag is detached, and DetachTag then clears the link.
  SetTagFields(record, TagLink{this, group.get(), item.get()});
}

void ConnectionCore::DetachTag(CScanTag& record) {
  const TagLink link = TagFields<TagLink>(record);
  // A record linked to another connection, or to none, is left alone and not counted.
  if (link.connection != this) return;
  std::lock_guard lock(m_lock);
  if (link.group != nullptr) {
    const auto found = m_devices.find(link.group->Device());
    // The device's entry may by now hold a newer group than the one this record was linked to;
    // that group must not lose a tag it never had.
    if (found != m_devices.end() && found->second.get() == link.group) {
      std::shared_ptr<OpcGroup> group = found->second;
      std::shared_ptr<OpcItem> item =
          link.item != nullptr ? std::static_pointer_cast<OpcItem>(link.item->shared_from_this()) : nullptr;
      // Zero means that the group has no tags left. Its entry goes, but the queued removal keeps
      // the group alive until the worker has taken it off the server. A later tag of the same
      // device gets a new group, whose add is queued after this removal.
      if (group->DetachTag(item) == 0) {
        m_devices.erase(found);
        m_groupOps.Push({true, group});
      }
    }
  }
  m_attached = std::max(0, m_attached - 1);
  SetTagFields(record, TagLink{nullptr, nullptr, nullptr});
}

int ConnectionCore::AttachedTags() {
  std::lock_guard lock(m_lock);
  return m_attached;
}

void ConnectionCore::PostWriteCompletion(CScanTag* record, bool success) {
  // A write without a record has no request to complete, so its result is dropped.
  if (record != nullptr) m_writeCompletions.Push({record, success});
}

void ConnectionCore::CompleteWrites() {
  for (auto& [record, success] : m_writeCompletions.TakeAll()) {
    FwCompleteWrite(record, success, true, kOwnWriteHandles, true);
  }
}

// ---- the server ----

bool ConnectionCore::ResolveClass(CLSID& clsid) {
  // Copied under the lock, so that the COM calls below, which can block for long on a remote
  // machine, run without it.
  ChannelSettings s;
  {
    std::lock_guard lock(m_lock);
    s = m_settings;
  }
  const std::u16string progId = Wide(s.progId);
  const std::u16string machine = Wide(s.remoteMachineName);
  if (progId.empty()) return false;
  // A channel never connects the server to its own OPC server, whatever its project says.
  if (IsLocalMachineName(machine) && IsOwnServerProgID(progId)) return false;
  // Without a machine name the ProgID is looked up in the local registry. Otherwise the server
  // list object on the remote machine is asked, because the class is registered there.
  if (machine.empty()) return SUCCEEDED(CLSIDFromProgID(progId.c_str(), &clsid));
  std::u16string name = machine;
  COSERVERINFO info{0, name.data(), nullptr, 0};
  MULTI_QI query{&IID_IOPCServerList, nullptr, S_OK};
  const HRESULT created = CoCreateInstanceEx(CLSID_OpcServerList, nullptr, s.connectionType, &info, 1, &query);
  if (FAILED(created) || FAILED(query.hr) || query.pItf == nullptr) return false;
  auto list = com::ComPtr<IOPCServerList>::Adopt(static_cast<IOPCServerList*>(query.pItf));
  return SUCCEEDED(list->CLSIDFromProgID(progId.c_str(), &clsid));
}

// Only IOPCServer decides whether the connect succeeded; the other eight interfaces are optional.
// When just some are missing, CoCreateInstanceEx still returns a success code, so the result of
// each single query has to be checked too.
bool ConnectionCore::Connect() {
  if (m_connected) return true;
  // Starts from a clean slate, so nothing held from an earlier attempt mixes with the new server
  // object.
  ReleaseInterfaces();
  CLSID clsid{};
  if (ResolveClass(clsid)) {
    ChannelSettings s;
    {
      std::lock_guard lock(m_lock);
      s = m_settings;
    }
    std::u16string machine = Wide(s.remoteMachineName);
    // The order fixes the indexes used below: 0 to 4 go to the named members, 5 to 8 to
    // m_otherInterfaces 0 to 3. A new entry also changes the array size and the loop bounds.
    const IID* iids[] = {&IID_IOPCServer,
                         &IID_IOPCCommon,
                         &IID_IConnectionPointContainer,
                         &IID_IOPCItemProperties,
                         &IID_IOPCBrowseServerAddressSpace,
                         &IID_IOPCServerPublicGroups,
                         &IID_IPersistFile,
                         &IID_IOPCBrowse,
                         &IID_IOPCItemIO};
    MULTI_QI queries[9];
    for (std::size_t i = 0; i < 9; ++i) queries[i] = MULTI_QI{iids[i], nullptr, S_OK};
    COSERVERINFO info{0, machine.data(), nullptr, 0};
    const HRESULT created = machine.empty()
                                ? CoCreateInstanceEx(clsid, nullptr, s.connectionType, nullptr, 9, queries)
                                : CoCreateInstanceEx(clsid, nullptr, CLSCTX_REMOTE_SERVER, &info, 9, queries);
    const auto take = [&](std::size_t i) {
      return SUCCEEDED(created) && SUCCEEDED(queries[i].hr) ? queries[i].pItf : nullptr;
    };
    m_server = com::ComPtr<IOPCServer>::Adopt(static_cast<IOPCServer*>(take(0)));
    m_common = com::ComPtr<IOPCCommon>::Adopt(static_cast<IOPCCommon*>(take(1)));
    m_points = com::ComPtr<IConnectionPointContainer>::Adopt(static_cast<IConnectionPointContainer*>(take(2)));
    m_properties = com::ComPtr<IOPCItemProperties>::Adopt(static_cast<IOPCItemProperties*>(take(3)));
    m_browse = com::ComPtr<IOPCBrowseServerAddressSpace>::Adopt(static_cast<IOPCBrowseServerAddressSpace*>(take(4)));
    for (std::size_t i = 5; i < 9; ++i) m_otherInterfaces[i - 5] = com::ComPtr<IUnknown>::Adopt(take(i));
    // Interfaces that came back with a failure of their own are not kept.
    for (std::size_t i = 0; i < 9; ++i) {
      if (queries[i].pItf != nullptr && take(i) == nullptr) queries[i].pItf->Release();
    }
    if (m_points) {
      com::ComPtr<IConnectionPoint> point;
      if (SUCCEEDED(m_points->FindConnectionPoint(IID_IOPCShutdown, point.Receive())) && point) {
        // The sink is given the flag that CheckHealth polls, which leaves the reconnect after a
        // shutdown request to the worker.
        auto sink = com::ComPtr<IOPCShutdown>::Share(new ShutdownSink(m_shutdownRequested));
        DWORD cookie = 0;
        // The cookie is stored only after a successful Advise; zero tells ReleaseInterfaces that
        // there is nothing to unadvise.
        if (SUCCEEDED(point->Advise(sink.Get(), &cookie))) {
          m_shutdownSink = sink;
          m_shutdownCookie = cookie;
        }
      }
    }
    m_connected = static_cast<bool>(m_server);
  }
  // One message per outage: the first failed attempt logs and clears the flag, further retries
  // stay silent, and a successful connect arms it again.
  if (m_connected) {
    m_reportConnectFailure = true;
  } else if (m_reportConnectFailure) {
    FwLogMessage(strings::kConnectFailed, m_channelName.c_str());
    m_reportConnectFailure = false;
  }
  return m_connected;
}

void ConnectionCore::ReleaseInterfaces() {
  m_connected = false;
  m_server.Reset();
  m_common.Reset();
  // The connection point is looked up again through m_points, so this has to come before m_points
  // is reset.
  if (m_points && m_shutdownCookie != 0) {
    com::ComPtr<IConnectionPoint> point;
    if (SUCCEEDED(m_points->FindConnectionPoint(IID_IOPCShutdown, point.Receive())) && point) {
      point->Unadvise(m_shutdownCookie);
    }
  }
  m_shutdownCookie = 0;
  m_shutdownSink.Reset();
  m_points.Reset();
  m_properties.Reset();
  m_browse.Reset();
  for (auto& other : m_otherInterfaces) other.Reset();
}

std::u16string ConnectionCore::ServerErrorText(HRESULT error) {
  // An empty result, for want of a server or of a text, makes RunGroupOp log the error code alone.
  if (!m_server) return {};
  LPWSTR text = nullptr;
  if (FAILED(m_server->GetErrorString(error, 0, &text)) || text == nullptr) return {};
  std::u16string result(text);
  CoTaskMemFree(text);
  return result;
}

bool ConnectionCore::QueryServerStatus() {
  if (!m_server) return false;
  OPCSERVERSTATUS* status = nullptr;
  const HRESULT result = m_server->GetStatus(&status);
  // The block and the vendor string inside it are separate allocations that the caller must free,
  // the string first because its pointer lives in the block.
  if (status != nullptr) {
    if (status->szVendorInfo != nullptr) CoTaskMemFree(status->szVendorInfo);
    CoTaskMemFree(status);
  }
  return SUCCEEDED(result);
}

// ---- the worker ----

bool ConnectionCore::WaitForStop(DWORD ms) {
  // On the tick source: with a simulated tick a step comes once the test has moved it on.
  std::unique_lock lock(m_stopLock);
  // True means stop and false that the time ran out, which is why Run keeps stepping on false.
  if (m_stop) return true;
  return nx::sync::WaitOnTick(m_stopSignal, lock, ms, [this] { return m_stop; });
}

void ConnectionCore::Stop() {
  {
    // Set under the lock, so the flag cannot change between a waiter's check and its sleep, where
    // the notification would be lost.
    std::lock_guard lock(m_stopLock);
    m_stop = true;
  }
  m_stopSignal.notify_all();
}

void ConnectionCore::Run() {
  if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) return;
  while (!WaitForStop(kStepMs)) {
    try {
      Step();
    } catch (...) {
      // A failed step never stops the worker.
    }
  }
  try {
    // Groups and interfaces are released while COM is still initialised on this thread, so before
    // CoUninitialize.
    if (m_connected) {
      TearDownGroups();
      ReleaseInterfaces();
    }
  } catch (...) {
  }
  // TearDownGroups queues the groups again for a later connect; there will be none, so those
  // entries and their references are dropped.
  m_groupOps.TakeAll();
  CoUninitialize();
}

// The copied pointers keep the groups alive while the worker uses them without the lock, even if a
// last tag is detached meanwhile.
std::vector<std::shared_ptr<OpcGroup>> ConnectionCore::Groups() {
  std::lock_guard lock(m_lock);
  std::vector<std::shared_ptr<OpcGroup>> groups;
  for (const auto& [device, group] : m_devices) groups.push_back(group);
  return groups;
}

void ConnectionCore::FailAllPendingRequests() {
  for (const auto& group : Groups()) group->FailPendingRequests();
}

// Handles one state per call, so a state set here is acted on in the next step, after another wait
// of kStepMs.
void ConnectionCore::Step() {
  switch (m_state.load()) {
    case ConnectionState::Connect: {
      const bool connected = Connect();
      // Taken after the attempt, so a connect that blocks for long does not use up the retry wait.
      m_retryTimer = GetTickCount();
      m_statusTimer = m_retryTimer;
      if (connected) {
        m_state = ConnectionState::Connected;
      } else {
        // Requests waiting in the groups fail now instead of hanging until a later attempt
        // succeeds.
        FailAllPendingRequests();
        m_state = ConnectionState::WaitToRetry;
      }
      break;
    }
    case ConnectionState::WaitToRetry: {
      DWORD interval = 0;
      {
        std::lock_guard lock(m_lock);
        interval = m_settings.connectionRetryIntervalS;
      }
      // The setting is in seconds and the ticks in milliseconds: an interval of 5 waits 5000
      // ticks. It is read anew on each step.
      if (TickDelta(m_retryTimer) >= interval * 1000) m_state = ConnectionState::Connect;
      break;
    }
    case ConnectionState::Connected: {
      CheckHealth();
      // A failed check has already released the interfaces that the rest of this step works with.
      if (m_state != ConnectionState::Connected) break;
      ProcessGroupOps();
      for (const auto& group : Groups()) group->Tick();
      // The queue counts as well: a removal queued after ProcessGroupOps ran still needs the
      // connection and gets another step.
      if (AttachedTags() == 0 && m_groupOps.Empty()) {
        ReleaseInterfaces();
        m_state = ConnectionState::Idle;
      }
      break;
    }
    case ConnectionState::Idle:
      if (AttachedTags() > 0 || !m_groupOps.Empty()) m_state = ConnectionState::Connect;
      break;
  }
}

void ConnectionCore::CheckHealth() {
  // Reading and clearing in one atomic step makes one shutdown request cause one reconnect.
  if (m_shutdownRequested->exchange(false)) {
    FwLogMessage(strings::kReconnectShutdown, m_channelName.c_str());
    Reconnect();
    return;
  }
  for (const auto& group : Groups()) {
    // Only groups already on the server are judged. The first failure ends the check, because
    // Reconnect tears down all groups.
    if (group->IsAdded() && !group->IsWatchdogOk()) {
      const std::u16string device = NameOf(group->Device());
      FwLogMessage(strings::kReconnectWatchdog, m_channelName.c_str(), device.c_str());
      Reconnect();
      return;
    }
  }
  DWORD interval = 0;
  {
    std::lock_guard lock(m_lock);
    interval = m_settings.integrityPollIntervalS;
  }
  if (TickDelta(m_statusTimer) >= interval * 1000) {
    m_statusTimer = GetTickCount();
    if (!QueryServerStatus()) {
      FwLogMessage(strings::kReconnectStatus, m_channelName.c_str());
      Reconnect();
    }
  }
}

// Groups go first, since taking them off needs m_server. The next state is WaitToRetry, so even
// the first new attempt waits a full interval.
void ConnectionCore::Reconnect() {
  TearDownGroups();
  ReleaseInterfaces();
  m_retryTimer = GetTickCount();
  m_state = ConnectionState::WaitToRetry;
}

// Takes the groups off the server and queues them to be added again. With A and B in the map and a
// removal of C and an add of B queued, the old add is dropped and the queue becomes remove C, A,
// B, then add A, B. The three removals run here; the adds wait for the next connect.
void ConnectionCore::TearDownGroups() {
  std::vector<std::shared_ptr<OpcGroup>> groups;
  {
    std::lock_guard lock(m_lock);
    std::deque<GroupOp> old = m_groupOps.TakeAll();
    for (GroupOp& op : old) {
      if (op.remove) m_groupOps.Push(std::move(op));
    }
    for (const auto& [device, group] : m_devices) groups.push_back(group);
    for (const auto& group : groups) m_groupOps.Push({true, group});
    for (const auto& group : groups) m_groupOps.Push({false, group});
  }
  // Works on the copied list without m_lock, so attaching and detaching tags is not held up by the
  // server.
  for (const auto& group : groups) group->Reset(m_server.Get());
  // The removals at the head go now, while the server's interfaces are still held.
  std::deque<GroupOp> all = m_groupOps.TakeAll();
  std::size_t at = 0;
  for (; at < all.size() && all[at].remove; ++at) {
    all[at].group->RemoveFromServer(m_server.Get());
  }
  for (; at < all.size(); ++at) m_groupOps.Push(std::move(all[at]));
}

void ConnectionCore::ProcessGroupOps() {
  while (auto op = m_groupOps.Pop()) RunGroupOp(*op);
}

void ConnectionCore::RunGroupOp(GroupOp& op) {
  if (op.remove) {
    // One last tick, so that pending item removals reach the server.
    op.group->Tick();
    op.group->MarkClosing();
    op.group->RemoveFromServer(m_server.Get());
    return;
  }
  const HRESULT result = op.group->AddToServer(m_server.Get());
  if (FAILED(result)) {
    const std::u16string text = ServerErrorText(result);
    if (!text.empty()) {
      FwLogMessage(strings::kAddGroupFailedText, op.group->DeviceFullName().c_str(), static_cast<unsigned>(result),
                   text.c_str());
    } else {
      FwLogMessage(strings::kAddGroupFailed, op.group->DeviceFullName().c_str(), static_cast<unsigned>(result));
    }
  }
}

// ---- the owner ----

ServerConnection::ServerConnection(CChannel* channel, std::u16string channelName)
    : m_core(std::make_shared<ConnectionCore>(channel, std::move(channelName))) {}

bool ServerConnection::StartWorker() {
  // The worker's function holds its own reference to the core, so a worker that outlives this
  // object still has valid state to work on.
  return m_worker.Start([core = m_core] { core->Run(); });
}

namespace {

// A worker left running executes the driver's code until its call returns: the module stays
// loaded from then on, so that unloading the driver cannot pull the code from under it.
void KeepModuleLoaded() {
  // A static local, so the extra load happens once however many workers are left; the handle is
  // never freed, which is what keeps the module in.
  static const HMODULE pinned = LoadLibrary(nx::resources::ModuleFileName(FwGetResourceHandle()).c_str());
  (void)pinned;
}

}  // namespace

ServerConnection::~ServerConnection() {
  m_core->Stop();
  // The worker may be stuck in a call to the server, so the wait is bounded; past the bound it is
  // left running with its own hold on the core.
  if (!m_worker.JoinOrRetire(kStopBoundMs)) {
    KeepModuleLoaded();
    FwLogMessage(strings::kWorkerLeft, m_core->ChannelName().c_str(), static_cast<int>(kStopBoundMs));
  }
}

// ---- the registry ----

void ClientRegistry::AttachTag(CScanTag& record) {
  CDevice* device = record.device;
  auto* channel = device != nullptr ? static_cast<CChannel*>(device->GetParent()) : nullptr;
  // A record without a channel or a tag stays unlinked, and its requests are then answered as not
  // connected.
  if (channel == nullptr || record.tag == nullptr) return;
  // Settings and names are read before any lock of the driver's is taken.
  const ChannelSettings channelSettings = ChannelSettingsOf(channel);
  const DeviceSettings deviceSettings = DeviceSettingsOf(device);
  const std::u16string fullName = DeviceFullName(device);
  const WCHAR* address = record.tag->GetAddress();
  const std::u16string itemId = address != nullptr ? address : u"";
  const std::u16string channelName = NameOf(channel);
  std::lock_guard lock(m_lock);
  // A channel's first tag creates its connection and starts the worker. Detaching the last tag
  // does not erase it: the worker goes idle, and the entry stays until DeleteAll.
  std::unique_ptr<ServerConnection>& held = m_connections[channel];
  if (held == nullptr) {
    held = std::make_unique<ServerConnection>(channel, channelName);
    held->StartWorker();
  }
  held->Core().AttachTag(record, device, channelSettings, deviceSettings, fullName, itemId);
}

void ClientRegistry::DetachTag(CScanTag& record) {
  ConnectionCore* core = TagFields<TagLink>(record).connection;
  if (core == nullptr) return;
  // Only a connection that still exists: after the driver's stop the record's is gone.
  std::lock_guard lock(m_lock);
  // The record's pointer may be stale, so it is only compared with the existing connections and
  // used once one matches.
  for (const auto& [channel, connection] : m_connections) {
    if (&connection->Core() == core) {
      core->DetachTag(record);
      return;
    }
  }
  SetTagFields(record, TagLink{nullptr, nullptr, nullptr});
}

ConnectionCore* ClientRegistry::Find(CChannel* channel) {
  std::lock_guard lock(m_lock);
  const auto found = m_connections.find(channel);
  return found == m_connections.end() ? nullptr : &found->second->Core();
}

void ClientRegistry::CompleteWrites(CChannel* channel) {
  if (ConnectionCore* core = Find(channel)) core->CompleteWrites();
}

void ClientRegistry::DeleteAll() {
  // Destroyed after the lock is released, because each connection's destructor may wait up to
  // kStopBoundMs for its worker.
  std::map<CChannel*, std::unique_ptr<ServerConnection>> old;
  {
    std::lock_guard lock(m_lock);
    old.swap(m_connections);
  }
}

ClientRegistry& TheClientRegistry() {
  static ClientRegistry registry;
  return registry;
}

}  // namespace nx::opclink
