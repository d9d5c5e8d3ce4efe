// The inside of the interface layer: the manager behind the exported functions (its item
// table, connection table and settings) and the worker of each connection, which sends the
// queued value groups, stores them in the connection's store-and-forward file while the
// database is out of reach, and reconnects once a second.
//
// Locks, in order: the item lock (items, deregistered list), the connection lock (the
// connection table), then a connection's queue lock. None of them is held while a database
// is called, a worker is waited for or the log function runs: registering, item
// definitions and deregistration do their slow part outside them, so vextupdateitems never
// waits for a database.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <list>
#include <memory>
#include <vector>

#include "platform/sync/ordered_mutex.h"
#include "platform/sync/owned_thread.h"
#include "plugins/oracle/oraiface/db_connection.h"
#include "plugins/oracle/oraiface/store_file.h"

// What a connection's worker shares with the manager to free deregistered items.
struct ItemRegistry {
  nx::sync::OrderedMutex lock{nx::sync::LockLevel::kOracleItems};
  std::vector<__internal_vextItem*> items;  // by handle; a freed item leaves null
  std::list<__internal_vextItem*> deregistered;
};

// A connection with its worker: the database part comes from its kind; this part owns the
// queue, the file and the thread.
class ConnectionWorker {
 public:
  ConnectionWorker(std::unique_ptr<__internal_vextDbConnection> connection, std::shared_ptr<ItemRegistry> registry);
  ~ConnectionWorker();

  __internal_vextDbConnection& Database() { return *m_connection; }

  // The registration's connection attempts: up to three; false when all found the database
  // out of reach (the worker then stores and retries). Throws vextexception for a refusal.
  bool ConnectAtRegistration();
  // Opens the file (false: it cannot be opened) and starts the worker (throws
  // "Unable to launch thread: ").
  bool OpenFile(const std::u16string& path);
  void Start();
  // Ends the worker (writing what it holds to the file when `storePending`), disconnects
  // and closes the file.
  void Stop(bool storePending);

  void Enqueue(const ValueGroupPtr& group);
  void Wake();
  void Purge();
  void SettingsChanged() { m_settingsChanged.store(true); }

 private:
  enum Mode { kDatabase = 0, kStore = 1 };
  void Run();
  void TakeQueue();
  void DropLocal();
  void Replay();
  void ResetFile();
  // Handles the local list from the front; false when the connection was lost.
  bool HandleGroups();
  void TryReconnect();
  void FreeDeregisteredItems();
  void WaitForWork();
  void Log(const char16_t* line) const;

  std::unique_ptr<__internal_vextDbConnection> m_connection;
  std::shared_ptr<ItemRegistry> m_registry;
  StoreFile m_file;

  nx::sync::OrderedMutex m_queueLock{nx::sync::LockLevel::kOracleQueue};
  std::condition_variable_any m_wakeEvent;
  bool m_woken = false;  // under the queue lock
  std::deque<ValueGroupPtr> m_queue;

  std::atomic<bool> m_settingsChanged{false};
  std::atomic<bool> m_replayAtStart{false};
  std::atomic<bool> m_running{false};
  std::atomic<bool> m_reconnectPending{false};
  std::atomic<int> m_purgeRequests{0};
  std::atomic<bool> m_storePendingOnStop{false};
  std::atomic<int> m_mode{kDatabase};

  // The worker's own state.
  std::deque<ValueGroupPtr> m_local;
  // The replayed groups not yet handled: the file is reset once they are.
  size_t m_replayedLeft = 0;
  nx::sync::OwnedThread m_thread;
};
