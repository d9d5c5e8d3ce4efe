#include <chrono>

#include "plugins/oracle/oraiface/manager.h"

namespace {

constexpr const char16_t* kDataPurgeLine = u"data purge: serious error with data point.  data loss occurs.";
constexpr int kRegistrationAttempts = 3;
constexpr auto kReconnectPause = std::chrono::milliseconds(1000);
constexpr DWORD kStopWaitMs = 60000;

}  // namespace

ConnectionWorker::ConnectionWorker(std::unique_ptr<__internal_vextDbConnection> connection,
                                   std::shared_ptr<ItemRegistry> registry)
    : m_connection(std::move(connection)),
      m_registry(std::move(registry)),
      m_file(m_connection->Layer().getLogFunc()) {}

ConnectionWorker::~ConnectionWorker() {
  if (m_thread.Owned()) Stop(false);
  std::lock_guard database(m_connection->DatabaseLock());
  m_connection->disconnect();
}

void ConnectionWorker::Log(const char16_t* line) const {
  if (auto log = m_connection->Layer().getLogFunc()) log(line);
}

bool ConnectionWorker::ConnectAtRegistration() {
  std::lock_guard database(m_connection->DatabaseLock());
  for (int attempt = 0; attempt < kRegistrationAttempts; ++attempt) {
    if (m_connection->connect()) return true;
    m_connection->disconnect();
  }
  m_mode.store(kStore);
  m_reconnectPending.store(true);
  return false;
}

bool ConnectionWorker::OpenFile(const std::u16string& path) {
  if (!m_file.Open(path)) return false;
  if (m_file.HeaderValid()) {
    m_replayAtStart.store(true);
  } else {
    m_file.Reset();
  }
  return true;
}

void ConnectionWorker::Start() {
  m_running.store(true);
  if (!m_thread.Start([this] { Run(); })) {
    m_running.store(false);
    throw vextexception("Unable to launch thread: ");
  }
}

void ConnectionWorker::Stop(bool storePending) {
  m_storePendingOnStop.store(storePending);
  m_running.store(false);
  Wake();
  if (!m_thread.Join(kStopWaitMs)) {
    // Every database call of the worker carries a time-out, so this is a last resort; the
    // thread keeps what it uses until it ends.
    Log(u"connection worker did not end within 60 seconds.");
    m_thread.Join(0xFFFFFFFF);
  }
  {
    std::lock_guard database(m_connection->DatabaseLock());
    m_connection->disconnect();
  }
  m_file.Close();
  std::deque<ValueGroupPtr> left;
  {
    std::lock_guard lock(m_queueLock);
    left.swap(m_queue);
  }
  for (const auto& group : left) GiveBackItemReferences(*group);
}

void ConnectionWorker::Enqueue(const ValueGroupPtr& group) {
  std::lock_guard lock(m_queueLock);
  m_queue.push_back(group);
}

void ConnectionWorker::Wake() {
  std::lock_guard lock(m_queueLock);
  m_woken = true;
  m_wakeEvent.notify_all();
}

void ConnectionWorker::Purge() {
  std::deque<ValueGroupPtr> dropped;
  {
    std::lock_guard lock(m_queueLock);
    dropped.swap(m_queue);
    m_purgeRequests.fetch_add(1);
  }
  for (const auto& group : dropped) GiveBackItemReferences(*group);
}

void ConnectionWorker::TakeQueue() {
  std::lock_guard lock(m_queueLock);
  m_woken = false;
  for (auto& group : m_queue) m_local.push_back(std::move(group));
  m_queue.clear();
}

void ConnectionWorker::DropLocal() {
  for (const auto& group : m_local) GiveBackItemReferences(*group);
  m_local.clear();
  if (m_replayedLeft > 0) {
    m_replayedLeft = 0;
    ResetFile();
  }
}

void ConnectionWorker::ResetFile() {
  m_replayedLeft = 0;
  m_file.Reset();
}

void ConnectionWorker::Replay() {
  // The file keeps the replayed groups until they are handled, so that a crash before
  // their delivery loses none of them (some may be sent twice).
  auto groups = m_file.ReadGroups();
  if (groups.empty()) {
    ResetFile();
    return;
  }
  m_replayedLeft = m_local.size() == 0 ? groups.size() : 0;
  if (m_replayedLeft == 0) ResetFile();
  for (auto& group : groups) m_local.push_back(std::move(group));
}

bool ConnectionWorker::HandleGroups() {
  while (!m_local.empty()) {
    const ValueGroupPtr group = m_local.front();
    int result = kGroupDelivered;
    if (m_mode.load() == kStore) {
      if (m_replayedLeft > 0) ResetFile();
      m_file.WriteGroup(*group);
    } else if (!m_connection->DatabaseDisabled()) {
      std::lock_guard database(m_connection->DatabaseLock());
      result = m_connection->sendGroup(*group);
    }
    if (result == kGroupConnectionLost) return false;
    if (result == kGroupRefused) Log(kDataPurgeLine);
    GiveBackItemReferences(*group);
    m_local.pop_front();
    if (m_replayedLeft > 0 && --m_replayedLeft == 0) ResetFile();
  }
  return true;
}

void ConnectionWorker::TryReconnect() {
  {
    std::unique_lock lock(m_queueLock);
    m_wakeEvent.wait_for(lock, kReconnectPause, [this] { return !m_running.load(); });
  }
  if (!m_running.load()) return;
  bool connected = false;
  {
    std::lock_guard database(m_connection->DatabaseLock());
    m_connection->disconnect();
    try {
      connected = m_connection->connect();
    } catch (const vextexception&) {
      connected = false;
    }
  }
  if (!connected) return;
  m_reconnectPending.store(false);
  m_settingsChanged.store(false);
  m_mode.store(kDatabase);
  Replay();
}

void ConnectionWorker::FreeDeregisteredItems() {
  std::lock_guard lock(m_registry->lock);
  const size_t count = m_registry->deregistered.size();
  for (size_t i = 0; i < count; ++i) {
    __internal_vextItem* item = m_registry->deregistered.front();
    m_registry->deregistered.pop_front();
    if (item->inUse.load() != 0) {
      m_registry->deregistered.push_back(item);
      continue;
    }
    if (item->handle < m_registry->items.size()) m_registry->items[item->handle] = nullptr;
    delete item;
  }
}

void ConnectionWorker::WaitForWork() {
  std::unique_lock lock(m_queueLock);
  m_wakeEvent.wait(lock, [this] { return m_woken || !m_running.load(); });
}

void ConnectionWorker::Run() {
  if (m_replayAtStart.exchange(false)) Replay();
  while (m_running.load()) {
    TakeQueue();
    if (m_purgeRequests.load() > 0) {
      m_purgeRequests.fetch_sub(1);
      DropLocal();
      if (m_mode.load() == kStore) ResetFile();
    }
    if (m_settingsChanged.load() && m_mode.load() == kDatabase) {
      ResetFile();
      m_mode.store(kStore);
      m_reconnectPending.store(true);
    }
    const bool lost = !HandleGroups();
    if (m_mode.load() == kStore) m_file.Sync();
    if (lost) {
      m_mode.store(kStore);
      ResetFile();
      m_reconnectPending.store(true);
    } else if (m_reconnectPending.load()) {
      TryReconnect();
    } else {
      FreeDeregisteredItems();
      if (m_running.load()) WaitForWork();
    }
  }
  if (m_storePendingOnStop.load()) {
    TakeQueue();
    if (m_mode.load() == kDatabase) {
      ResetFile();
      m_mode.store(kStore);
    }
    HandleGroups();
    m_file.Sync();
  } else {
    DropLocal();
  }
}
