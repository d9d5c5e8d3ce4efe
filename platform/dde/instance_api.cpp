// Instances: making and ending them, their errors, callback gating and service names.
#include <algorithm>
#include <atomic>
#include <string>
#include <utility>
#include <vector>

#include "platform/dde/conversation.h"
#include "platform/dde/ddeml.h"
#include "platform/dde/dispatch.h"
#include "platform/dde/initialize_failure.h"
#include "platform/dde/state.h"
#include "platform/sync/current_thread.h"
#include "platform/sync/message_queue.h"

using nx::dde::Fail;
using nx::dde::State;

namespace nx::dde {
namespace {

// Holds the result that DdeInitializeW is made to return; DMLERR_NO_ERROR lets it run normally.
// Atomic because it is read and written without the state lock.
std::atomic<UINT> initializeFailure{DMLERR_NO_ERROR};

// Releases the callbacks held for the instance: they run from its thread's message loop.
void WakeInstance(Instance& instance) {
  // The thread may be in either of two places: the notify reaches it inside WaitForCall, which
  // looks again for a runnable delivery, and the posted message reaches it in its message loop.
  State::Get().changed.notify_all();
  PostMessageW(instance.window, kDeliverMessage, 0, 0);
}

// The name "service(0xNNNNNNNN)" that reaches only this instance; null when it would be too
// long or no handle is left.
HszRef InstanceSpecificName(const Instance& instance, std::uintptr_t service) {
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  std::u16string text = StringTable::Instance().Text(service).value_or(u"") + u"(0x";
  // Eight digits, highest first, with leading zeros kept: id 0x1A2B on service "calc" gives
  // "calc(0x00001A2B)".
  for (int shift = 28; shift >= 0; shift -= 4) text += kDigits[(instance.id >> shift) & 0xF];
  text += u')';
  auto& strings = StringTable::Instance();
  const std::uintptr_t number = strings.Create(instance.id, text);
  HszRef name(number);
  // Freed only after `name` has been made from the number, so the string is not let go before the
  // HszRef refers to it.
  if (number != 0) strings.Free(instance.id, number);
  return name;
}

// Tells every other instance that `from` registered or withdrew the name.
void Announce(const Instance& from, UINT type, const ServiceName& service) {
  for (const auto& other : State::Get().Instances()) {
    if (other->id == from.id || !other->alive) continue;
    Delivery notice;
    notice.type = type;
    notice.hsz1 = service.name;
    notice.hsz2 = service.instanceName;
    Deliver(*other, std::move(notice));
  }
}

// Withdraws the names that match (all for a null name), telling the other instances.
void Unregister(Instance& instance, std::uintptr_t name) {
  // The names leave instance.services before any notice goes out, while `withdrawn` keeps their
  // handles for Announce to copy.
  std::vector<ServiceName> withdrawn;
  std::erase_if(instance.services, [&](ServiceName& each) {
    if (name != 0 && each.name.Number() != name) return false;
    withdrawn.push_back(std::move(each));
    return true;
  });
  for (const ServiceName& each : withdrawn) Announce(instance, XTYP_UNREGISTER, each);
}

}  // namespace

// Keeps the value it replaces, so an inner scope puts back the outer scope's error and the
// outermost puts back DMLERR_NO_ERROR.
ScopedInitializeFailure::ScopedInitializeFailure(UINT error) : m_previous(initializeFailure.exchange(error)) {}

ScopedInitializeFailure::~ScopedInitializeFailure() { initializeFailure.store(m_previous); }

}  // namespace nx::dde

UINT DdeInitializeW(DWORD* instanceId, PFNCALLBACK callback, DWORD commands, DWORD) {
  if (!instanceId || !callback || *instanceId != 0 || (commands & APPCLASS_MONITOR)) return DMLERR_INVALIDPARAMETER;
  // Comes after the parameter check, so bad arguments still give DMLERR_INVALIDPARAMETER under a
  // forced failure.
  if (const UINT failure = nx::dde::initializeFailure.load(); failure != DMLERR_NO_ERROR) return failure;

  auto instance = std::make_shared<nx::dde::Instance>();
  instance->threadId = GetCurrentThreadId();
  instance->callback = callback;
  instance->commands = commands;
  // The window's handler holds the instance weakly: it doesn't keep it alive, and a message
  // handled after the instance is gone finds nothing to run.
  std::weak_ptr<nx::dde::Instance> weak = instance;
  instance->window = nx::sync::CreateMessageWindow([weak](HWND, UINT message, WPARAM, LPARAM) -> LRESULT {
    if (message == nx::dde::kDeliverMessage) nx::dde::RunWaitingCallbacks(weak);
    return 0;
  });
  if (!instance->window) return DMLERR_SYS_ERROR;

  auto& state = State::Get();
  bool added;
  {
    auto lock = state.Lock();
    added = state.AddInstance(instance);
  }
  if (!added) {
    nx::sync::DestroyMessageWindow(instance->window);
    return DMLERR_SYS_ERROR;
  }
  *instanceId = instance->id;
  return DMLERR_NO_ERROR;
}

BOOL DdeUninitialize(DWORD instanceId) {
  auto& state = State::Get();
  std::shared_ptr<nx::dde::Instance> instance;
  {
    auto lock = state.Lock();
    instance = state.FindOwnInstance(instanceId);
    if (!instance) return FALSE;
    // Set before the teardown steps: from here RunNext and RunNow start nothing more on the
    // instance, and Run no longer puts back a delivery answered with CBR_BLOCK.
    instance->alive = false;
    // Walks a copy, so the loop stays valid if Terminate changes the instance's own list.
    for (const auto& conversation : std::vector(instance->conversations)) {
      const bool isClient = conversation->instance[nx::dde::kClient] == instanceId;
      nx::dde::Terminate(conversation, isClient ? nx::dde::kClient : nx::dde::kServer);
    }
    // Callers still waiting for this instance learn that it will not answer.
    nx::dde::Purge(*instance, [](const nx::dde::Delivery&) { return true; });
    // Goes before the strings are freed, since the notices to other instances carry these name
    // handles.
    nx::dde::Unregister(*instance, 0);
    nx::dde::StringTable::Instance().FreeAllOf(instanceId);
    nx::dde::DataTable::Instance().FreeAllOf(instanceId);
    state.RemoveInstance(*instance);
  }
  // The local shared_ptr keeps the instance readable after its removal from the state.
  nx::sync::DestroyMessageWindow(instance->window);
  return TRUE;
}

UINT DdeGetLastError(DWORD instanceId) {
  auto& state = State::Get();
  auto lock = state.Lock();
  auto instance = state.FindInstance(instanceId);
  if (!instance) return DMLERR_DLL_NOT_INITIALIZED;
  // Reading clears the error: a second call in a row gives DMLERR_NO_ERROR.
  return std::exchange(instance->lastError, DMLERR_NO_ERROR);
}

BOOL DdeEnableCallback(DWORD instanceId, HCONV conversation, UINT command) {
  auto& state = State::Get();
  auto lock = state.Lock();
  auto instance = state.FindOwnInstance(instanceId);
  if (!instance) return FALSE;
  std::shared_ptr<nx::dde::ConversationEnd> end;
  if (conversation) {
    end = state.FindConversation(conversation);
    // The handle must be this instance's own end; the partner's end of the same conversation is
    // refused.
    if (!end || end->conversation->instance[end->side] != instanceId) {
      return Fail(*instance, DMLERR_INVALIDPARAMETER, FALSE);
    }
  }
  switch (command) {
    case EC_DISABLE:
      (end ? end->conversation->blocked[end->side] : instance->blocked) = true;
      return TRUE;
    case EC_ENABLEALL:
      if (end) {
        // Lifts only this end's hold. If the whole instance is blocked, IsHeld still holds its
        // blockable transactions.
        end->conversation->blocked[end->side] = false;
      } else {
        instance->blocked = false;
        // An instance-wide enable also lifts the holds set on single conversations, including
        // those from CBR_BLOCK.
        for (const auto& each : instance->conversations) {
          // Both sides are checked because an instance can be connected to itself.
          for (const nx::dde::Side side : {nx::dde::kClient, nx::dde::kServer}) {
            if (each->instance[side] == instanceId) each->blocked[side] = false;
          }
        }
      }
      nx::dde::WakeInstance(*instance);
      return TRUE;
    // The block stays in place; TakeNext spends the pass on one held delivery. With two held, one
    // runs and the other waits. Being a flag, a pass set twice before use still lets one through.
    case EC_ENABLEONE:
      (end ? end->conversation->passOne[end->side] : instance->passOne) = true;
      nx::dde::WakeInstance(*instance);
      return TRUE;
    case EC_QUERYWAITING:
      // Counts whatever is queued, held or not.
      for (const nx::dde::Delivery& delivery : instance->inbox) {
        if (!end || (delivery.conversation == end->conversation && delivery.side == end->side)) return TRUE;
      }
      return FALSE;
    default:
      return Fail(*instance, DMLERR_INVALIDPARAMETER, FALSE);
  }
}

HDDEDATA DdeNameService(DWORD instanceId, HSZ service, HSZ, UINT command) {
  auto& state = State::Get();
  auto lock = state.Lock();
  auto instance = state.FindOwnInstance(instanceId);
  if (!instance) return nullptr;
  if (instance->IsClientOnly()) return Fail(*instance, DMLERR_DLL_USAGE, nullptr);
  const UINT registration = command & (DNS_REGISTER | DNS_UNREGISTER);
  const UINT filter = command & (DNS_FILTERON | DNS_FILTEROFF);
  // At most one flag of each pair, at least one in total, and no other bits: DNS_REGISTER with
  // DNS_FILTERON is accepted, DNS_REGISTER with DNS_UNREGISTER is not.
  if (registration == (DNS_REGISTER | DNS_UNREGISTER) || filter == (DNS_FILTERON | DNS_FILTEROFF) ||
      (registration == 0 && filter == 0) || (command & ~(registration | filter))) {
    return Fail(*instance, DMLERR_INVALIDPARAMETER, nullptr);
  }
  const std::uintptr_t name = nx::dde::NumberOf(service);
  const auto isRegistered = [&] {
    return std::any_of(instance->services.begin(), instance->services.end(),
                       [&](const nx::dde::ServiceName& each) { return each.name.Number() == name; });
  };
  if (registration == DNS_REGISTER) {
    nx::dde::HszRef held(name);
    if (!held) return Fail(*instance, DMLERR_INVALIDPARAMETER, nullptr);
    // Registering a name again succeeds without a second entry or notice.
    if (!isRegistered()) {
      // A name too long for its instance-specific form registers without one.
      nx::dde::ServiceName registered{std::move(held), nx::dde::InstanceSpecificName(*instance, name)};
      nx::dde::Announce(*instance, XTYP_REGISTER, registered);
      instance->services.push_back(std::move(registered));
    }
  } else if (registration == DNS_UNREGISTER) {
    // A null name withdraws everything, and succeeds even when nothing is registered.
    if (name != 0 && !isRegistered()) return Fail(*instance, DMLERR_INVALIDPARAMETER, nullptr);
    nx::dde::Unregister(*instance, name);
  }
  // Reached only when the registration part succeeded, so a failed call leaves the filter as it
  // was.
  if (filter != 0) instance->filterOn = filter == DNS_FILTERON;
  return nx::dde::AsData(TRUE);
}
