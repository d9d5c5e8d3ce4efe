/*
 * Looks up and changes the shared records of instances, conversations and the callbacks queued for
 * them. An instance goes into a handle table, whose number becomes its id, and into a list that
 * keeps creation order; each end of a conversation gets a handle of its own. Deliver puts a
 * callback in an instance's inbox and posts a window message to its thread, while Withdraw and
 * Purge take out callbacks that have not run. Nothing here takes the state lock, so callers must
 * already hold it.
 */
#include "platform/dde/state.h"

#include <algorithm>

#include "platform/sync/current_thread.h"
#include "platform/sync/message_queue.h"

namespace nx::dde {

// The result points into the links vector, so adding or removing a link can leave it dangling.
Link* Conversation::FindLink(std::uintptr_t item, UINT format) {
  for (Link& link : links) {
    if (link.item.Number() == item && link.format == format) return &link;
  }
  return nullptr;
}

Link* Conversation::FindLink(std::uint64_t id) {
  for (Link& link : links) {
    if (link.id == id) return &link;
  }
  return nullptr;
}

OutstandingTransaction* Conversation::FindOutstanding(DWORD id) {
  for (OutstandingTransaction& transaction : outstanding) {
    if (transaction.id == id) return &transaction;
  }
  return nullptr;
}

bool Instance::HasService(std::uintptr_t service) const {
  return std::any_of(services.begin(), services.end(), [&](const ServiceName& each) {
    return each.name.Number() == service || each.instanceName.Number() == service;
  });
}

bool Instance::FiltersOut(std::uintptr_t service) const {
  if (!filterOn) return false;
  // Without registered names, connections are refused only under APPCMD_FILTERINITS. With names, a
  // null service passes and a given one must match: if only "A" is registered, "B" is kept out.
  if (services.empty()) return (commands & APPCMD_FILTERINITS) != 0;
  return service != 0 && !HasService(service);
}

State& State::Get() {
  // Never destroyed: threads that outlive main may still use their instances.
  static auto* state = new State();
  return *state;
}

bool State::AddInstance(const std::shared_ptr<Instance>& instance) {
  const std::uintptr_t number = m_instanceTable.Add(instance);
  // On failure the instance is not listed and its id is unchanged.
  if (number == 0) return false;
  instance->id = static_cast<DWORD>(number);
  m_instances.push_back(instance);
  return true;
}

void State::RemoveInstance(const Instance& instance) {
  m_instanceTable.Remove(instance.id);
  std::erase_if(m_instances, [&](const auto& each) { return each.get() == &instance; });
}

std::shared_ptr<Instance> State::FindInstance(DWORD id) const {
  auto instance = m_instanceTable.Find(id);
  // An instance marked as ended is hidden even while the table still has its number.
  return instance && instance->alive ? instance : nullptr;
}

std::shared_ptr<Instance> State::FindOwnInstance(DWORD id) {
  auto instance = FindInstance(id);
  if (!instance) return nullptr;
  // The error lands on the instance that was named, which belongs to another thread.
  if (instance->threadId != GetCurrentThreadId()) return Fail(*instance, DMLERR_INVALIDPARAMETER, nullptr);
  return instance;
}

std::uintptr_t State::AddConversationHandle(const std::shared_ptr<Conversation>& conversation, Side side) {
  return m_conversationTable.Add(std::make_shared<ConversationEnd>(ConversationEnd{conversation, side}));
}

std::shared_ptr<ConversationEnd> State::FindConversation(HCONV handle) const {
  return m_conversationTable.Find(NumberOf(handle));
}

void State::RetireConversationHandle(std::uintptr_t number) { m_conversationTable.Remove(number); }

bool Deliver(Instance& instance, Delivery delivery, bool first) {
  if (first) {
    instance.inbox.push_front(std::move(delivery));
  } else {
    instance.inbox.push_back(std::move(delivery));
  }
  State::Get().changed.notify_all();
  return PostMessageW(instance.window, kDeliverMessage, 0, 0) != FALSE;
}

void Withdraw(Instance& instance, const PendingCall& call) {
  // Unlike Purge, this does not call the delivery's finish.
  std::erase_if(instance.inbox, [&](const Delivery& delivery) { return delivery.call.get() == &call; });
}

void Purge(Instance& instance, const std::function<bool(const Delivery&)>& matches) {
  std::vector<Delivery> dropped;
  for (auto it = instance.inbox.begin(); it != instance.inbox.end();) {
    if (matches(*it)) {
      // Moved out before erasing, so that finish can still be called once the loop is over.
      dropped.push_back(std::move(*it));
      it = instance.inbox.erase(it);
    } else {
      ++it;
    }
  }
  // Finished only now: a finish may queue further deliveries.
  for (Delivery& delivery : dropped) {
    if (delivery.finish) delivery.finish(std::nullopt);
  }
  State::Get().changed.notify_all();
}

}  // namespace nx::dde
