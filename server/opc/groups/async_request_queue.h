// A group's queue of asynchronous requests and the worker thread that completes them. Reads
// are collected as their items' values arrive, writes as their devices report outcomes; the
// worker takes every finished request out of its list under the queue lock and sends the
// completions after releasing it, one at a time and in the order the requests were made, so a
// client may call its group from inside a completion.
//
// Requests are recycled, never freed while the queue exists. A request's ID is an entry of the
// queue's handle table: a stale or forged ID finds nothing, and an ID stays valid until its
// request is used again, so a late Cancel still learns that its request completed.
//
// Lock order: the queue lock, then the owner's item lock, then a request's lock.
#pragma once

#include <condition_variable>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/sync/ordered_mutex.h"
#include "server/opc/groups/async_request.h"
#include "server/opc/handle_table.h"

namespace nx::opc {

class CAsyncRequestQueue {
 public:
  // Starts the worker (std::system_error when it cannot). Completion traces carry `clientId`.
  CAsyncRequestQueue(const AsyncItemSource& items, DWORD clientId);
  // Ends the worker; pending requests go without completions.
  ~CAsyncRequestQueue();
  // Ends the worker now (its owner is going); pending requests get no completion. Idempotent.
  // Called by a completion on the worker itself, it lets the worker go: the worker then ends
  // without touching the queue again.
  void Stop();
  // Whether this thread is the worker sending one of this queue's completions.
  bool InCompletion() const { return SendingQueue() == this; }
  // Runs `action` on the worker once the completions of the current pass are sent, and ends
  // the worker: for an owner that a client let go inside a completion, whose destruction
  // destroys the queue.
  void AfterPass(std::function<void()> action) { m_afterPass = std::move(action); }
  CAsyncRequestQueue(const CAsyncRequestQueue&) = delete;
  CAsyncRequestQueue& operator=(const CAsyncRequestQueue&) = delete;

  // A cleared request with a new ID, queued at once (a read is left alone until started).
  // Null when none can be made.
  CAsyncReadRequest* AcquireReadRequest();
  CAsyncWriteRequest* AcquireWriteRequest();
  // Gives back the request that the caller acquired under `id` (its ID when acquired):
  // cancels it unless complete and recycles it. A request that the worker has completed is
  // the worker's to recycle, and one already used again under another ID is left alone, so
  // that a request never lands twice on its free list.
  void Release(CAsyncRequest* request, DWORD id);

  enum class CancelResult { kUnknown, kCancelled, kAlreadyComplete };
  // Cancels the asynchronous request of the ID; its completion follows from the worker.
  CancelResult Cancel(DWORD id);
  // Cancels every pending request (the group is removed).
  void CancelAll();
  // A device's write outcome for the item, reported under the ID the write was started with;
  // `error` (DA 2.0/3.0) replaces the S_OK or E_FAIL of `success`.
  void OnItemWriteComplete(DWORD id, OPCHANDLE serverHandle, bool success, const HRESULT* error = nullptr);
  std::size_t GetPendingCount() const;

 private:
  template <typename Request>
  Request* Acquire(std::list<CAsyncRequest*>& pending, std::vector<Request*>& free);
  void Work();
  // One read pass and one write pass; completions are sent after the queue lock is released.
  void RunPass();
  void Recycle(CAsyncRequest* request);
  // The queue whose completions this thread is sending (null when none).
  static const CAsyncRequestQueue*& SendingQueue();

  const AsyncItemSource& m_items;
  const DWORD m_clientId;
  mutable nx::sync::OrderedMutex m_lock{nx::sync::LockLevel::kOpcRequestQueue};
  std::condition_variable_any m_work;
  bool m_exit = false;
  std::list<CAsyncRequest*> m_reads;  // newest first
  std::list<CAsyncRequest*> m_writes;
  std::vector<CAsyncReadRequest*> m_freeReads;  // last released first
  std::vector<CAsyncWriteRequest*> m_freeWrites;
  std::vector<std::unique_ptr<CAsyncRequest>> m_all;
  HandleTable<CAsyncRequest> m_ids;
  std::function<void()> m_afterPass;  // the worker's own
  std::thread m_worker;
};

}  // namespace nx::opc
