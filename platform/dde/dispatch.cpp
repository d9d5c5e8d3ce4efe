#include "platform/dde/dispatch.h"

#include <optional>

#include "platform/sync/current_thread.h"
#include "platform/sync/message_queue.h"

namespace nx::dde {
namespace {

bool IsHeld(const Instance& instance, const Delivery& delivery) {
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
    default:
      return false;
  }
}

// Runs the next callback of the instance, releasing the lock while it runs. False when none
// may run.
bool RunNext(std::unique_lock<std::mutex>& lock, const std::shared_ptr<Instance>& instance) {
  if (!instance->alive) return false;
  std::optional<Delivery> delivery = TakeNext(*instance);
  if (!delivery) return false;
  std::uintptr_t result = 0;
  if (!IsFilteredOut(*instance, *delivery)) {
    const Delivery& d = *delivery;
    const std::uintptr_t conversation = d.conversation ? d.conversation->handle[d.side] : 0;
    const std::uintptr_t data = d.data.Number() != 0 ? d.data.Number() : d.plainData;
    const PFNCALLBACK callback = instance->callback;
    lock.unlock();
    HDDEDATA answer = callback(d.type, d.format, AsConv(conversation), AsHsz(d.hsz1.Number()), AsHsz(d.hsz2.Number()),
                               AsData(data), d.data1, d.data2);
    lock.lock();
    result = NumberOf(answer);
  }
  if (delivery->finish) delivery->finish(result);
  delivery.reset();
  State::Get().changed.notify_all();
  return true;
}

bool RunNextOfThread(std::unique_lock<std::mutex>& lock, DWORD threadId) {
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

bool WaitForCall(std::unique_lock<std::mutex>& lock, const PendingCall& call, Clock::time_point deadline) {
  const DWORD self = GetCurrentThreadId();
  auto& changed = State::Get().changed;
  for (;;) {
    if (call.done) return true;
    if (RunNextOfThread(lock, self)) continue;
    if (!changed.wait_until(lock, deadline, [&] { return call.done || ThreadHasRunnable(self); })) return call.done;
  }
}

}  // namespace nx::dde
