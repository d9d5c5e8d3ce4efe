// The requests of a group's asynchronous request queue: one client call's items (by server
// handle, never by address), who the completion goes to, and what has arrived so far. A read
// request collects its items' values in the order of the call as they become ready; a write
// request records each item's outcome as its device reports it.
//
// Every count, flag and entry of a request changes under the request's lock only. Processing
// a read request takes the owner's item lock before the request's lock, and each item's own
// lock after it; nothing calls the tag database under a request's lock, because devices
// report write outcomes into requests under their tags' locks.
#pragma once

#include <chrono>
#include <mutex>
#include <vector>

#include "platform/com/com_ptr.h"
#include "platform/com/data_object.h"
#include "platform/opc/opc_da.h"
#include "platform/sync/ordered_mutex.h"
#include "server/opc/groups/change_set.h"

namespace nx::opc {

class COpcItem;

// The client interface a request answers: the synchronous write, OPC DA 1.0 (IOPCAsyncIO
// streams), 2.0 (IOPCAsyncIO2) and the DA 3.0 max-age operations (IOPCAsyncIO3).
enum class RequestKind : DWORD { kSync = 0, kDa10 = 10, kDa20 = 20, kDa30 = 30 };

// Where a completion goes: an advise sink with its stream format (DA 1.0) or the group's data
// callback with the client's transaction ID (DA 2.0 and 3.0).
struct CompletionTarget {
  RequestKind kind = RequestKind::kSync;
  com::ComPtr<IAdviseSink> sink;
  UINT format = 0;
  com::ComPtr<IOPCDataCallback> callback;
  OPCHANDLE clientGroup = 0;
  DWORD transactionId = 0;
};

struct ReadParameters {
  OPCDATASOURCE source = OPC_DS_DEVICE;
  CompletionTarget target;
  bool withTime = false;        // DA 1.0 stream with time stamps
  bool refresh = false;         // completed by OnDataChange instead of OnReadComplete
  bool ignoreDeadband = false;  // cache values unfiltered
};

// What the worker sends for a finished read request, taken out of the request so that it is
// sent with no lock held.
struct ReadCompletion {
  ReadParameters parameters;
  DWORD requestId = 0;
  bool cancelled = false;
  bool abandoned = false;  // a DA 1.0 stream that outgrew its reserved size: nothing is sent
  ChangeSet results;       // in collection order; `error` per entry
};

struct WriteOutcome {
  OPCHANDLE clientHandle = 0;
  HRESULT error = S_OK;
};

struct WriteCompletion {
  CompletionTarget target;
  DWORD requestId = 0;
  bool cancelled = false;
  std::vector<WriteOutcome> outcomes;  // in arrival order
};

// What a request needs of its owner (a group): its items by server handle under its item lock.
class AsyncItemSource {
 public:
  virtual std::unique_lock<nx::sync::OrderedRecursiveMutex> LockItems() const = 0;
  // Under LockItems: the live item of the handle, or null.
  virtual COpcItem* FindItem(OPCHANDLE handle) const = 0;
  virtual bool IsActive() const = 0;

 protected:
  ~AsyncItemSource() = default;
};

class CAsyncRequest {
 public:
  CAsyncRequest() = default;
  CAsyncRequest(const CAsyncRequest&) = delete;
  CAsyncRequest& operator=(const CAsyncRequest&) = delete;
  virtual ~CAsyncRequest() = default;

  // The identity the client holds (a queue's table entry); kept until the request is reused.
  DWORD Id() const { return m_id; }
  void SetId(DWORD id) { m_id = id; }
  virtual RequestKind Kind() const = 0;

  // Clears the request for its next use.
  virtual void Reset();
  // Adds an item of the call (its max age for the DA 3.0 max-age operations).
  void AddItem(OPCHANDLE serverHandle, OPCHANDLE clientHandle, DWORD maxAge = 0);
  // Lets the pending items go and marks the request cancelled; false (nothing changed) when
  // the request had already completed.
  bool Cancel();
  bool IsComplete() const;
  std::size_t ItemCount() const;

 protected:
  struct Entry {
    OPCHANDLE serverHandle = 0;
    OPCHANDLE clientHandle = 0;
    DWORD maxAge = 0;
    bool live = true;
    HRESULT outcome = E_FAIL;  // write requests: the item's write result
  };

  // Under the lock: every pending entry leaves the request, which is cancelled.
  void DropPendingEntries();

  mutable nx::sync::OrderedMutex m_lock{nx::sync::LockLevel::kOpcRequest};
  std::vector<Entry> m_entries;
  std::size_t m_live = 0;
  bool m_started = false;  // the worker leaves the request alone until its call has built it
  bool m_cancelled = false;
  bool m_complete = false;

 private:
  DWORD m_id = 0;
};

class CAsyncReadRequest final : public CAsyncRequest {
 public:
  RequestKind Kind() const override;
  void Reset() override;
  void SetParameters(ReadParameters parameters);
  // Makes the request visible to the worker. `reservedSize` bounds a DA 1.0 stream's values;
  // items that are not ready by `deadline` complete together as failed.
  void Start(std::size_t reservedSize, std::chrono::steady_clock::time_point deadline);
  // One worker step: collects the ready items in the order of the call. True when the request
  // is complete; its completion is then in `completion`.
  bool Process(const AsyncItemSource& items, ReadCompletion& completion);

 private:
  // Process under the request's lock; `activated` gets the collected items whose device-read
  // activation is to be taken back.
  bool CollectReady(const AsyncItemSource& items, ReadCompletion& completion, std::vector<COpcItem*>& activated);
  // Under the lock: the value of a ready item into the results.
  enum class Step { kNotReady, kCollected, kAbandon };
  Step Collect(const AsyncItemSource& items, Entry& entry, bool timedOut, std::vector<COpcItem*>& activated);

  ReadParameters m_parameters;
  FILETIME m_created{};
  std::size_t m_reservedSize = 0;
  std::size_t m_streamSize = 0;
  std::size_t m_cursor = 0;
  std::chrono::steady_clock::time_point m_deadline;
  ChangeSet m_results;
};

class CAsyncWriteRequest final : public CAsyncRequest {
 public:
  RequestKind Kind() const override;
  void Reset() override;
  void SetParameters(CompletionTarget target);
  // Every item of the call is added: the worker may complete the request from now on.
  void Start();
  // Records the outcome of the first pending entry of the item; `error` (DA 2.0/3.0) replaces
  // the S_OK or E_FAIL of `success`. Ignored once the request is complete or cancelled.
  void OnItemWriteComplete(OPCHANDLE serverHandle, bool success, const HRESULT* error = nullptr);
  // True once every added item has its outcome.
  bool HasAllOutcomes() const;
  // The outcome of the item added `index`-th (E_FAIL while it has none).
  HRESULT OutcomeOf(std::size_t index) const;
  // One worker step of an asynchronous write: true, with the completion, when every outcome has
  // arrived or the request was cancelled.
  bool Deliver(WriteCompletion& completion);

 private:
  CompletionTarget m_target;
  std::vector<WriteOutcome> m_arrivals;
};

}  // namespace nx::opc
