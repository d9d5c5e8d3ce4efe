// One data source's subscription manager: the log groups that log to the data source, and
// the one service thread that, once per tick, calls Service of every subscribed group in
// name order (at once again, without waiting for the tick, while a group's last pass took rows
// that its writer writes meanwhile). The services of the groups of one data source are thereby
// serialised on that thread, and their writers take turns on the data source (WriteTurn), so
// that its groups write one at a time. Subscriptions are taken over by the service thread, which
// confirms each with OnSubscribeComplete; unsubscriptions complete on the caller's thread.
#pragma once

#include <atomic>
#include <chrono>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/sync/ordered_mutex.h"
#include "platform/sync/owned_thread.h"
#include "plugins/tablogger/runtime/data_source_subscriber.h"
#include "plugins/tablogger/runtime/event_pair.h"

namespace nx::tablogger {

// How long a stop waits for a service thread.
inline constexpr std::chrono::milliseconds kServiceStopBound{10000};

class CSubscriptionManager {
 public:
  CSubscriptionManager(std::u16string dataSourceName, std::chrono::milliseconds tick,
                       std::chrono::milliseconds stopBound = kServiceStopBound);
  ~CSubscriptionManager();
  CSubscriptionManager(const CSubscriptionManager&) = delete;
  CSubscriptionManager& operator=(const CSubscriptionManager&) = delete;

  const std::u16string& GetName() const { return m_name; }
  std::chrono::milliseconds GetTick() const { return m_state->tick; }
  // Refused (false) when a subscriber of that name is already subscribed. Starts the
  // service thread on the first subscription.
  bool Subscribe(const std::shared_ptr<CDataSourceSubscriber>& subscriber);
  // Confirms with the subscriber's OnUnsubscribeComplete and drops it; an unknown name does
  // nothing. Never runs during a Service of the groups; when a Service holds on past the
  // stop bound, nothing is done (the subscriber stays with that service thread).
  void Unsubscribe(const std::u16string& name);
  // Stops and uninitialises every subscriber, then ends the service thread within the stop
  // bound (one that overruns is reported and left detached with what it uses).
  void Shutdown();
  // Held by a group around its work on the database (an open, a batch written).
  nx::sync::OrderedMutex& WriteTurn() { return m_writeTurn; }

 private:
  // What the service thread uses; shared with it so that it outlives a detached thread.
  struct State {
    explicit State(std::chrono::milliseconds serviceTick) : tick(serviceTick) {}
    const std::chrono::milliseconds tick;
    nx::sync::BasicOrderedMutex<std::recursive_timed_mutex> lock{nx::sync::LockLevel::kLoggerSubscriptions};
    EventPair events;  // 0: subscribe, 1: quit
    std::list<std::shared_ptr<CDataSourceSubscriber>> pending;
    std::map<std::u16string, std::shared_ptr<CDataSourceSubscriber>> subscribers;
    // Set when the shut-down begins: the thread services no more, so that it does not take the
    // lock again ahead of the shut-down each time a slow service ends.
    std::atomic<bool> stopping{false};
  };
  using Lock = std::unique_lock<nx::sync::BasicOrderedMutex<std::recursive_timed_mutex>>;
  static void ServiceThreadProc(const std::shared_ptr<State>& state);
  // The lock, waited for at most the stop bound (a service that overran holds it).
  Lock LockWithinBound() const { return Lock(m_state->lock, m_stopBound); }

  std::u16string m_name;
  std::chrono::milliseconds m_stopBound;
  std::shared_ptr<State> m_state;
  nx::sync::OrderedMutex m_writeTurn{nx::sync::LockLevel::kLoggerDataSourceWrites};
  nx::sync::OwnedThread m_thread;
};

}  // namespace nx::tablogger
