#include "platform/dde/dispatch.h"

#include <optional>

#include "platform/sync/current_thread.h"
#include "platform/sync/message_queue.h"

namespace nx::dde {
namespace {

bool IsBlockable(UINT type) { return (type & XTYPF_NOBLOCK) == 0; }

// Only blockable transactions are held; the others always go through.
bool IsHeld(const Instance& instance, const Delivery& delivery) {
  if (!IsBlockable(delivery.type)) return false;
  if (instance.blocked) return true;
  return delivery.conversation && delivery.conversation->blocked[delivery.side];
}

// The oldest delivery that may run now, taking an EC_ENABLEONE pass when it needs one.
std::optional<Delivery> TakeNext(Instance& instance) {
  for (auto it = instance.inbox.begin(); it != instance.inbox.end(); ++it) {
    if (IsHeld(instance, *it)) {
      bool* pass = &instance.passOne;
      if (!*pass && it->conversation) pass = &it->conversation->passOne[it->side];
      if (!*pass) continue;
      *pass = false;
    }
    Delivery next = std::move(*it);
    instance.inbox.erase(it);
    return next;
  }
  return std::nullopt;
}

bool HasRunnable(const Instance& instance) {
  for (const Delivery& delivery : instance.inbox) {
    if (!IsHeld(instance, delivery) || instance.passOne) return true;
    if (delivery.conversation && delivery.conversation->passOne[delivery.side]) return true;
  }
  return false;
}

// Transactions that the instance's CBF_ flags answer without calling it (with 0).
bool IsFilteredOut(const Instance& instance, const Delivery& delivery) {
  const DWORD flags = instance.commands;
  switch (delivery.type) {
    case XTYP_CONNECT:
    case XTYP_WILDCONNECT:
      return (flags & CBF_FAIL_CONNECTIONS) || (delivery.data2 && (flags & CBF_FAIL_SELFCONNECTIONS));
    case XTYP_ADVSTART:
    case XTYP_ADVSTOP:
      return flags & CBF_FAIL_ADVISES;
    case XTYP_EXECUTE:
      return flags & CBF_FAIL_EXECUTES;
    case XTYP_POKE:
      return flags & CBF_FAIL_POKES;
    case XTYP_REQUEST:
      return flags & CBF_FAIL_REQUESTS;
    case XTYP_CONNECT_CONFIRM:
      return flags & CBF_SKIP_CONNECT_CONFIRMS;
    case XTYP_DISCONNECT:
      return flags & CBF_SKIP_DISCONNECTS;
    case XTYP_REGISTER:
      return flags & CBF_SKIP_REGISTRATIONS;
    case XTYP_UNREGISTER:
      return flags & CBF_SKIP_UNREGISTRATIONS;
    default:
      return false;
  }
}

// Calls the instance's callback with the delivery, the lock released meanwhile. The end of
// the conversation it is for shows the transaction as running.
std::uintptr_t Call(std::unique_lock<nx::sync::OrderedMutex>& lock, Instance& instance, Delivery& d) {
  const std::uintptr_t conversation = d.conversation ? d.conversation->handle[d.side] : 0;
  const std::uintptr_t data = d.data.Number() != 0 ? d.data.Number() : d.plainData;
  const ULONG_PTR data1 = d.context ? reinterpret_cast<ULONG_PTR>(&*d.context) : d.data1;
  const PFNCALLBACK callback = instance.callback;
  if (d.conversation) d.conversation->running[d.side] = TransactionInfo{d.type, d.hsz2, d.format};
  lock.unlock();
  HDDEDATA answer = callback(d.type, d.format, AsConv(conversation), AsHsz(d.hsz1.Number()), AsHsz(d.hsz2.Number()),
                             AsData(data), data1, d.data2);
  lock.lock();
  if (d.conversation) d.conversation->running[d.side] = TransactionInfo{};
  return NumberOf(answer);
}

// Runs the delivery on the instance: the callback (0 when a filter refuses the transaction),
// then its finish. A blockable transaction answered with CBR_BLOCK holds its conversation and
// waits, first in line, to be run again.
void Run(std::unique_lock<nx::sync::OrderedMutex>& lock, Instance& instance, Delivery delivery) {
  const std::uintptr_t result = IsFilteredOut(instance, delivery) ? 0 : Call(lock, instance, delivery);
  if (result == NumberOf(CBR_BLOCK) && IsBlockable(delivery.type) && delivery.conversation &&
      !delivery.conversation->terminated && instance.alive) {
    delivery.conversation->blocked[delivery.side] = true;
    instance.inbox.push_front(std::move(delivery));
  } else if (delivery.finish) {
    delivery.finish(result);
  }
  State::Get().changed.notify_all();
}

// Runs the next callback of the instance. False when none may run.
bool RunNext(std::unique_lock<nx::sync::OrderedMutex>& lock, const std::shared_ptr<Instance>& instance) {
  if (!instance->alive) return false;
  std::optional<Delivery> delivery = TakeNext(*instance);
  if (!delivery) return false;
  Run(lock, *instance, std::move(*delivery));
  return true;
}

bool RunNextOfThread(std::unique_lock<nx::sync::OrderedMutex>& lock, DWORD threadId) {
  for (const auto& instance : State::Get().Instances()) {
    if (instance->threadId == threadId && RunNext(lock, instance)) return true;
  }
  return false;
}

bool ThreadHasRunnable(DWORD threadId) {
  for (const auto& instance : State::Get().Instances()) {
    if (instance->threadId == threadId && HasRunnable(*instance)) return true;
  }
  return false;
}

}  // namespace

void RunWaitingCallbacks(const std::weak_ptr<Instance>& weak) {
  auto lock = State::Get().Lock();
  auto instance = weak.lock();
  if (!instance) return;
  // At most what was waiting on entry, so that a busy instance's thread still gets back to its
  // other messages; what is left asks for another turn.
  for (std::size_t budget = instance->inbox.size(); budget > 0 && RunNext(lock, instance); --budget) {
  }
  if (instance->alive && HasRunnable(*instance)) PostMessageW(instance->window, kDeliverMessage, 0, 0);
}

void RunNow(std::unique_lock<nx::sync::OrderedMutex>& lock, const std::shared_ptr<Instance>& instance,
            Delivery delivery) {
  if (instance->alive) Run(lock, *instance, std::move(delivery));
}

bool WaitForCall(std::unique_lock<nx::sync::OrderedMutex>& lock, const PendingCall& call, Clock::time_point deadline) {
  const DWORD self = GetCurrentThreadId();
  auto& changed = State::Get().changed;
  for (;;) {
    if (call.done) return true;
    if (RunNextOfThread(lock, self)) continue;
    if (!changed.wait_until(lock, deadline, [&] { return call.done || ThreadHasRunnable(self); })) return call.done;
  }
}

}  // namespace nx::dde
