/*
 * Passes server records between a worker thread and the user-interface thread. Run pops a record,
 * Deliver posts it and waits for that message's taken flag, and the handlers, which set the flag
 * before anything else, disconnect or connect the server. OnServerLost and a failed OnRetryServer
 * feed the retry queue that Run reads on later passes. Each pause of the worker goes through
 * WaitForStop, so Stop can cut it short.
 */
#include "tools/dxclient/core/reconnection.h"

#include <mutex>
#include <utility>

#include "platform/sync/tick_wait.h"

namespace nx::dxclient {

CReconnectionWorker::CReconnectionWorker(PostMessageFn post, WindowAliveFn windowAlive, ServersChangedFn serversChanged)
    : m_post(std::move(post)), m_windowAlive(std::move(windowAlive)), m_serversChanged(std::move(serversChanged)) {}

CReconnectionWorker::~CReconnectionWorker() { Stop(); }

bool CReconnectionWorker::Start() {
  {
    std::lock_guard lock(m_stopLock);
    m_stopping = false;
  }
  return m_thread.Start([this] { Run(); });
}

void CReconnectionWorker::Stop() {
  {
    std::lock_guard lock(m_stopLock);
    m_stopping = true;
  }
  m_stopChanged.notify_all();
  if (m_thread.Owned()) m_thread.Join(INFINITE);
}

bool CReconnectionWorker::WaitForStop(DWORD ms) {
  std::unique_lock lock(m_stopLock);
  return nx::sync::WaitOnTick(m_stopChanged, lock, ms, [this] { return m_stopping; });
}

bool CReconnectionWorker::Deliver(UINT message, ReconnectableServer* server, std::atomic<bool>& taken) {
  m_post(message, server);
  if (WaitForStop(kDeliveryMs)) return false;
  // The flag is set when a handler begins, not when it ends, so a Connect that takes longer than
  // the 2500 ms wait is not posted again. Once the main window is gone the loop gives up and still
  // returns true.
  while (!taken.load() && m_windowAlive()) {
    m_post(message, server);
    if (WaitForStop(kDeliveryMs)) return false;
  }
  taken.store(false);
  return true;
}

void CReconnectionWorker::Run() {
  int retryPasses = 0;
  while (!WaitForStop(kPassMs)) {
    const int lost = m_lost.GetCount();
    if (lost > 0) {
      for (int i = 0; i < lost; ++i) {
        ReconnectableServer* server = nullptr;
        if (!m_lost.Pop(server)) break;
        if (!Deliver(kServerLostMessage, server, m_lostTaken)) return;
      }
      continue;
    }
    // Counted once, because a failed attempt pushes its server back while this loop runs; that
    // server then waits for a later round.
    const int retries = m_retry.GetCount();
    if (retries == 0 || ++retryPasses < kRetryPass) continue;
    for (int i = 0; i < retries; ++i) {
      ReconnectableServer* server = nullptr;
      if (!m_retry.Pop(server)) break;
      if (!Deliver(kRetryServerMessage, server, m_retryTaken)) return;
    }
    retryPasses = 0;
  }
}

LRESULT CReconnectionWorker::OnServerLost(ReconnectableServer* server) {
  if (m_lostTaken.exchange(true)) return 0;
  if (server != nullptr) {
    server->Disconnect(false);
    m_retry.Push(server);
    if (m_serversChanged) m_serversChanged();
  }
  return 0;
}

LRESULT CReconnectionWorker::OnRetryServer(ReconnectableServer* server) {
  if (m_retryTaken.exchange(true)) return 0;
  // A server that is connected by now is not pushed back and so leaves the retry cycle.
  if (server == nullptr || server->IsConnected()) return -1;
  if (server->Connect(true, false)) {
    if (m_serversChanged) m_serversChanged();
    return 0;
  }
  if (!server->IsCancelled()) m_retry.Push(server);
  return -1;
}

bool CReconnectionWorker::HandleMessage(UINT message, LPARAM lParam, LRESULT& result) {
  auto* server = reinterpret_cast<ReconnectableServer*>(lParam);
  if (message == kServerLostMessage) {
    result = OnServerLost(server);
  } else if (message == kRetryServerMessage) {
    result = OnRetryServer(server);
  } else {
    return false;
  }
  return true;
}

}  // namespace nx::dxclient
