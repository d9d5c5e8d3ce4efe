// The library's shared state: instances, conversations and the callbacks on their way to
// them. Internal to the library. One lock guards all of it; no callback runs while it is
// held. The string and data tables have locks of their own, taken after this one.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/dde/data_table.h"
#include "platform/dde/ddeml.h"
#include "platform/dde/string_table.h"
#include "platform/sync/handle_table.h"
#include "platform/sync/ordered_mutex.h"

namespace nx::dde {

// The two ends of a conversation, used as indexes.
enum Side : int { kClient = 0, kServer = 1 };
constexpr Side Other(Side side) { return side == kClient ? kServer : kClient; }

struct Link {
  std::uint64_t id;
  HszRef item;
  UINT format;
  bool noData;       // warm link: the client is told of changes without data
  bool ackRequired;  // at most one update of the link waits for the client
};

// A transaction as DdeQueryConvInfo tells of it.
struct TransactionInfo {
  UINT type = 0;
  HszRef item;
  UINT format = 0;
};

// An asynchronous client transaction from DdeClientTransaction until its XTYP_XACT_COMPLETE
// has run or it is abandoned.
struct OutstandingTransaction {
  DWORD id = 0;
  TransactionInfo info;
  DWORD_PTR user = 0;
  bool answered = false;
};

struct Conversation {
  DWORD instance[2] = {};         // by side
  std::uintptr_t handle[2] = {};  // each side's HCONV number
  bool blocked[2] = {};           // blockable callbacks of that side held (EC_DISABLE, CBR_BLOCK)
  bool passOne[2] = {};           // the next held callback of that side may run (EC_ENABLEONE)
  DWORD_PTR user[2] = {};         // DdeSetUserHandle with QID_SYNC, by side
  TransactionInfo running[2];     // the transaction whose callback runs on that side
  HszRef service;
  HszRef topic;
  CONVCONTEXT context{};
  std::vector<Link> links;
  std::vector<OutstandingTransaction> outstanding;  // the client's asynchronous transactions
  bool terminated = false;

  bool IsSelf() const { return instance[kClient] == instance[kServer]; }
  Link* FindLink(std::uintptr_t item, UINT format);
  Link* FindLink(std::uint64_t id);
  OutstandingTransaction* FindOutstanding(DWORD id);
};

// A call that a thread waits for: a connection or a synchronous transaction.
struct PendingCall {
  bool done = false;
  bool abandoned = false;  // the caller gave up waiting
  UINT error = DMLERR_NO_ERROR;
  std::uintptr_t value = 0;  // a conversation or data handle number, or TRUE
  DWORD status = 0;          // DDE_F* flags
};

// A callback on its way to an instance.
struct Delivery {
  using Finish = std::function<void(std::optional<std::uintptr_t> result)>;

  UINT type = 0;
  UINT format = 0;
  std::shared_ptr<Conversation> conversation;  // null for connections
  Side side = kServer;                         // the receiving end of the conversation
  HszRef hsz1;
  HszRef hsz2;
  LentData data;                 // the library's data, lent to the callback
  std::uintptr_t plainData = 0;  // a data argument that is no handle (TRUE)
  ULONG_PTR data1 = 0;
  ULONG_PTR data2 = 0;
  std::optional<CONVCONTEXT> context;  // lent to the callback in data1 (connections)
  std::uint64_t linkId = 0;            // the link of an advise request or advise data
  std::shared_ptr<PendingCall> call;
  // Runs under the state lock with the callback's result (0 when a filter refused the
  // transaction), or with nothing when the delivery is dropped without running.
  Finish finish;
};

// A registered service name and the instance-specific name that goes with it.
struct ServiceName {
  HszRef name;
  HszRef instanceName;
};

struct Instance {
  DWORD id = 0;
  DWORD threadId = 0;
  HWND window = nullptr;
  PFNCALLBACK callback = nullptr;
  DWORD commands = 0;
  bool alive = true;
  UINT lastError = DMLERR_NO_ERROR;
  bool blocked = false;  // every callback held (EC_DISABLE without a conversation)
  bool passOne = false;  // the next held callback may run
  bool filterOn = true;  // connections reach the callback only for registered names
  bool inSyncCall = false;
  DWORD nextTransaction = 1;
  std::vector<ServiceName> services;
  std::vector<std::shared_ptr<Conversation>> conversations;
  std::deque<Delivery> inbox;

  bool IsClientOnly() const { return (commands & APPCMD_CLIENTONLY) != 0; }
  // Registered as the name or its instance-specific form.
  bool HasService(std::uintptr_t service) const;
  // Whether a connection for `service` (null: any) is kept from the callback by the
  // service-name filter.
  bool FiltersOut(std::uintptr_t service) const;
};

struct ConversationEnd {
  std::shared_ptr<Conversation> conversation;
  Side side;
};

// The window message that makes an instance's thread run its waiting callbacks.
inline constexpr UINT kDeliverMessage = 0x0400;  // WM_USER, on the library's own windows only

class State {
 public:
  static State& Get();

  std::unique_lock<nx::sync::OrderedMutex> Lock() { return std::unique_lock(m_mutex); }
  // Woken whenever a callback is queued or has run, a call ends, or gating changes.
  std::condition_variable_any changed;

  // The rest needs the lock.

  bool AddInstance(const std::shared_ptr<Instance>& instance);
  void RemoveInstance(const Instance& instance);
  // A live instance, or null.
  std::shared_ptr<Instance> FindInstance(DWORD id) const;
  // A live instance of the calling thread; null otherwise (an instance of another thread
  // records DMLERR_INVALIDPARAMETER).
  std::shared_ptr<Instance> FindOwnInstance(DWORD id);
  // Live instances in the order they were made.
  std::vector<std::shared_ptr<Instance>> Instances() const { return m_instances; }

  std::uintptr_t AddConversationHandle(const std::shared_ptr<Conversation>& conversation, Side side);
  std::shared_ptr<ConversationEnd> FindConversation(HCONV handle) const;
  void RetireConversationHandle(std::uintptr_t number);

 private:
  nx::sync::OrderedMutex m_mutex{nx::sync::LockLevel::kPlatformService};
  sync::HandleTable<Instance> m_instanceTable;
  std::vector<std::shared_ptr<Instance>> m_instances;
  sync::HandleTable<ConversationEnd> m_conversationTable;
};

// Records the error on the instance and gives back the failure value.
template <typename T>
T Fail(Instance& instance, UINT error, T failureValue) {
  instance.lastError = error;
  return failureValue;
}

// Queues the delivery (at the front when `first`) and tells the instance's thread. False when
// the thread can no longer be told (its window is gone); the delivery stays queued.
bool Deliver(Instance& instance, Delivery delivery, bool first = false);

// Takes back the delivery that `call` waits for, if it has not run yet.
void Withdraw(Instance& instance, const PendingCall& call);

// Drops the queued deliveries that match and finishes each with nothing.
void Purge(Instance& instance, const std::function<bool(const Delivery&)>& matches);

template <typename T>
std::uintptr_t NumberOf(T* handle) {
  return reinterpret_cast<std::uintptr_t>(handle);
}
inline HSZ AsHsz(std::uintptr_t number) { return reinterpret_cast<HSZ>(number); }
inline HDDEDATA AsData(std::uintptr_t number) { return reinterpret_cast<HDDEDATA>(number); }
inline HCONV AsConv(std::uintptr_t number) { return reinterpret_cast<HCONV>(number); }

}  // namespace nx::dde
