// The reconnection of lost servers. The connection code queues a server that stopped answering
// or shut down on the lost-server queue; the worker thread hands the queued servers, one at a
// time, to the user-interface thread as messages and waits until each is taken. There a lost
// server is disconnected and put on the retry queue, whose servers the worker hands over again
// about every six seconds until they connect.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>

#include "platform/sync/message_queue.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/sync/owned_thread.h"
#include "tools/dxclient/core/work_queue.h"

namespace nx::dxclient {

// A server record as the reconnection sees it (the client's OPC server record).
class ReconnectableServer {
 public:
  virtual ~ReconnectableServer() = default;
  virtual bool IsConnected() const = 0;
  // The user cancelled the last connection attempt: no automatic retries.
  virtual bool IsCancelled() const = 0;
  virtual bool Connect(bool automaticRetry, bool userRequest) = 0;
  virtual void Disconnect(bool userRequest) = 0;
};

// Messages to the user-interface thread, lParam the server.
inline constexpr UINT kRetryServerMessage = WM_USER + 5;
inline constexpr UINT kServerLostMessage = WM_USER + 6;

class CReconnectionWorker {
 public:
  // Posts `message` with the server to the user-interface thread (to a message window of the
  // client); called on the worker thread.
  using PostMessageFn = std::function<void(UINT message, ReconnectableServer* server)>;
  // Whether the main window still exists, so that a message is worth posting again.
  using WindowAliveFn = std::function<bool()>;
  // Tells the views that a server's connection changed; called on the user-interface thread.
  using ServersChangedFn = std::function<void()>;

  static constexpr int kQueueGrowthStep = 128;
  static constexpr DWORD kPassMs = 1000;
  static constexpr DWORD kDeliveryMs = 2500;
  // The retry queue is served on this pass that finds it waiting (and no server lost).
  static constexpr int kRetryPass = 6;

  CReconnectionWorker(PostMessageFn post, WindowAliveFn windowAlive, ServersChangedFn serversChanged);
  ~CReconnectionWorker();
  CReconnectionWorker(const CReconnectionWorker&) = delete;
  CReconnectionWorker& operator=(const CReconnectionWorker&) = delete;

  bool Start();
  // Ends the worker within one of its waits and joins it.
  void Stop();

  CWorkQueue<ReconnectableServer>& LostServers() { return m_lost; }
  CWorkQueue<ReconnectableServer>& RetryServers() { return m_retry; }

  // The handlers of the two messages, on the user-interface thread. A repeat of a message
  // that was already taken (the worker has not seen it taken yet) is ignored.
  LRESULT OnServerLost(ReconnectableServer* server);
  LRESULT OnRetryServer(ReconnectableServer* server);
  // Routes the two messages to their handlers; false for any other message.
  bool HandleMessage(UINT message, LPARAM lParam, LRESULT& result);

 private:
  void Run();
  // Waits up to `ms` on the tick; true when the worker is asked to stop.
  bool WaitForStop(DWORD ms);
  // Posts until the user-interface thread took the message; false when asked to stop.
  bool Deliver(UINT message, ReconnectableServer* server, std::atomic<bool>& taken);

  PostMessageFn m_post;
  WindowAliveFn m_windowAlive;
  ServersChangedFn m_serversChanged;
  CWorkQueue<ReconnectableServer> m_lost{kQueueGrowthStep};
  CWorkQueue<ReconnectableServer> m_retry{kQueueGrowthStep};
  // Set by the user-interface thread when it takes a message, cleared by the worker.
  std::atomic<bool> m_lostTaken{false};
  std::atomic<bool> m_retryTaken{false};
  nx::sync::OrderedMutex m_stopLock{nx::sync::LockLevel::kTool};
  std::condition_variable_any m_stopChanged;
  bool m_stopping = false;
  nx::sync::OwnedThread m_thread;
};

}  // namespace nx::dxclient
