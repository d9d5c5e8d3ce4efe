#include "plugins/tablogger/runtime/subscription_manager.h"

#include <utility>
#include <vector>

#include "plugins/tablogger/runtime/thread_stop.h"

namespace nx::tablogger {
namespace {

constexpr size_t kSubscribeEvent = 0;
constexpr size_t kQuitEvent = 1;

}  // namespace

CSubscriptionManager::CSubscriptionManager(std::u16string dataSourceName, std::chrono::milliseconds tick,
                                           std::chrono::milliseconds stopBound)
    : m_name(std::move(dataSourceName)), m_stopBound(stopBound), m_state(std::make_shared<State>(tick)) {}

CSubscriptionManager::~CSubscriptionManager() { Shutdown(); }

bool CSubscriptionManager::Subscribe(const std::shared_ptr<CDataSourceSubscriber>& subscriber) {
  {
    const Lock lock = LockWithinBound();
    if (!lock.owns_lock() || m_state->subscribers.contains(subscriber->GetName())) return false;
  }
  if (!m_thread.Owned()) {
    m_state->stopping.store(false);
    m_thread.Start([state = m_state] { ServiceThreadProc(state); });
  }
  const Lock lock = LockWithinBound();
  if (!lock.owns_lock()) return false;
  m_state->pending.push_back(subscriber);
  m_state->events.Set(kSubscribeEvent);
  return true;
}

void CSubscriptionManager::Unsubscribe(const std::u16string& name) {
  const Lock lock = LockWithinBound();
  if (!lock.owns_lock()) return;
  const auto found = m_state->subscribers.find(name);
  if (found == m_state->subscribers.end()) return;
  const std::shared_ptr<CDataSourceSubscriber> subscriber = found->second;
  if (subscriber != nullptr) subscriber->OnUnsubscribeComplete();
  m_state->subscribers.erase(name);
}

void CSubscriptionManager::Shutdown() {
  m_state->stopping.store(true);
  std::vector<std::shared_ptr<CDataSourceSubscriber>> subscribed;
  {
    const Lock lock = LockWithinBound();
    if (lock.owns_lock()) {
      for (const auto& entry : m_state->subscribers) subscribed.push_back(entry.second);
    }
  }
  for (const auto& subscriber : subscribed) subscriber->Stop();
  for (size_t i = 0; i < subscribed.size(); ++i) {
    std::shared_ptr<CDataSourceSubscriber> first;
    {
      const Lock lock = LockWithinBound();
      if (!lock.owns_lock() || m_state->subscribers.empty()) break;
      first = m_state->subscribers.begin()->second;
    }
    first->Uninitialize();
  }
  if (!m_thread.Owned()) return;
  m_state->events.Set(kQuitEvent);
  StopWithin(m_thread, m_stopBound, u"data source '" + m_name + u"' service");
}

void CSubscriptionManager::ServiceThreadProc(const std::shared_ptr<State>& state) {
  bool atOnce = false;
  for (;;) {
    const auto woken = state->events.Wait(atOnce ? std::chrono::milliseconds(0) : state->tick);
    atOnce = false;
    if (woken == kQuitEvent) return;
    if (state->stopping.load()) continue;
    std::lock_guard lock(state->lock);
    if (woken == kSubscribeEvent) {
      for (const auto& subscriber : state->pending) {
        state->subscribers[subscriber->GetName()] = subscriber;
        subscriber->OnSubscribeComplete();
      }
      state->pending.clear();
    } else {
      std::vector<std::shared_ptr<CDataSourceSubscriber>> serviced;
      for (const auto& entry : state->subscribers) serviced.push_back(entry.second);
      for (const auto& subscriber : serviced) {
        subscriber->Service();
        atOnce = atOnce || subscriber->WantsPassAtOnce();
      }
    }
  }
}

}  // namespace nx::tablogger
