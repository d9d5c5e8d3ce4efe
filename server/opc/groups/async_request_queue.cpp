#include "server/opc/groups/async_request_queue.h"

#include <algorithm>
#include <chrono>

#include "server/opc/groups/async_completions.h"

namespace nx::opc {
namespace {

constexpr auto kPassInterval = std::chrono::milliseconds(10);

}  // namespace

CAsyncRequestQueue::CAsyncRequestQueue(const AsyncItemSource& items, DWORD clientId)
    : m_items(items), m_clientId(clientId), m_worker([this] { Work(); }) {}

CAsyncRequestQueue::~CAsyncRequestQueue() { Stop(); }

void CAsyncRequestQueue::Stop() {
  {
    std::lock_guard lock(m_lock);
    m_exit = true;
  }
  m_work.notify_all();
  if (!m_worker.joinable()) return;
  if (m_worker.get_id() == std::this_thread::get_id()) {
    m_worker.detach();
  } else {
    m_worker.join();
  }
}

const CAsyncRequestQueue*& CAsyncRequestQueue::SendingQueue() {
  thread_local const CAsyncRequestQueue* queue = nullptr;
  return queue;
}

template <typename Request>
Request* CAsyncRequestQueue::Acquire(std::list<CAsyncRequest*>& pending, std::vector<Request*>& free) {
  std::lock_guard lock(m_lock);
  Request* request = nullptr;
  if (!free.empty()) {
    request = free.back();
    free.pop_back();
    m_ids.Remove(request->Id());
  } else {
    try {
      auto made = std::make_unique<Request>();
      request = made.get();
      m_all.push_back(std::move(made));
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
  }
  request->Reset();
  const DWORD id = m_ids.Add(request);
  request->SetId(id);
  if (id == 0) {
    free.push_back(request);
    return nullptr;
  }
  pending.push_front(request);
  m_work.notify_all();
  return request;
}

CAsyncReadRequest* CAsyncRequestQueue::AcquireReadRequest() { return Acquire(m_reads, m_freeReads); }
CAsyncWriteRequest* CAsyncRequestQueue::AcquireWriteRequest() { return Acquire(m_writes, m_freeWrites); }

void CAsyncRequestQueue::Release(CAsyncRequest* request, DWORD id) {
  std::lock_guard lock(m_lock);
  if (m_ids.Find(id) != request) return;
  // The worker completes a started asynchronous request under this lock and recycles it
  // after its completion was sent; a synchronous write is completed by its outcomes and
  // recycled by its caller.
  if (request->Kind() != RequestKind::kSync && request->IsComplete()) return;
  if (std::find(m_reads.begin(), m_reads.end(), request) == m_reads.end() &&
      std::find(m_writes.begin(), m_writes.end(), request) == m_writes.end())
    return;
  request->Cancel();
  Recycle(request);
}

void CAsyncRequestQueue::Recycle(CAsyncRequest* request) {
  m_reads.remove(request);
  m_writes.remove(request);
  if (auto* read = dynamic_cast<CAsyncReadRequest*>(request)) {
    m_freeReads.push_back(read);
  } else {
    m_freeWrites.push_back(static_cast<CAsyncWriteRequest*>(request));
  }
}

CAsyncRequestQueue::CancelResult CAsyncRequestQueue::Cancel(DWORD id) {
  std::lock_guard lock(m_lock);
  CAsyncRequest* request = m_ids.Find(id);
  // A synchronous write belongs to the call that waits for it, not to a client's cancel.
  if (request == nullptr || request->Kind() == RequestKind::kSync) return CancelResult::kUnknown;
  return request->Cancel() ? CancelResult::kCancelled : CancelResult::kAlreadyComplete;
}

void CAsyncRequestQueue::CancelAll() {
  std::lock_guard lock(m_lock);
  for (CAsyncRequest* request : m_reads) request->Cancel();
  for (CAsyncRequest* request : m_writes) {
    if (request->Kind() != RequestKind::kSync) request->Cancel();
  }
}

void CAsyncRequestQueue::OnItemWriteComplete(DWORD id, OPCHANDLE serverHandle, bool success, const HRESULT* error) {
  // Requests are never freed while the queue exists: a stale ID finds nothing or a reused
  // request, which ignores an item that it does not wait for.
  if (auto* request = dynamic_cast<CAsyncWriteRequest*>(m_ids.Find(id))) {
    request->OnItemWriteComplete(serverHandle, success, error);
  }
}

std::size_t CAsyncRequestQueue::GetPendingCount() const {
  std::lock_guard lock(m_lock);
  return m_reads.size() + m_writes.size();
}

void CAsyncRequestQueue::Work() {
  std::unique_lock lock(m_lock);
  for (;;) {
    m_work.wait(lock, [this] { return m_exit || !m_reads.empty() || !m_writes.empty(); });
    if (m_exit) return;
    lock.unlock();
    RunPass();
    if (m_afterPass) {
      // The owner goes, and the queue with it: nothing of it is touched after the action.
      const std::function<void()> action = std::move(m_afterPass);
      action();
      return;
    }
    lock.lock();
    m_work.wait_for(lock, kPassInterval, [this] { return m_exit; });
  }
}

void CAsyncRequestQueue::RunPass() {
  std::vector<std::pair<CAsyncRequest*, ReadCompletion>> reads;
  std::vector<std::pair<CAsyncRequest*, WriteCompletion>> writes;
  {
    std::lock_guard lock(m_lock);
    for (auto it = m_reads.rbegin(); it != m_reads.rend(); ++it) {
      auto* request = static_cast<CAsyncReadRequest*>(*it);
      ReadCompletion completion;
      if (request->Process(m_items, completion)) reads.emplace_back(request, std::move(completion));
    }
    for (auto it = m_writes.rbegin(); it != m_writes.rend(); ++it) {
      auto* request = static_cast<CAsyncWriteRequest*>(*it);
      WriteCompletion completion;
      // A synchronous write is completed by its outcomes and released by its caller.
      if (request->Kind() != RequestKind::kSync && request->Deliver(completion))
        writes.emplace_back(request, std::move(completion));
    }
  }
  SendingQueue() = this;
  for (auto& [request, completion] : reads) SendReadCompletion(completion, m_clientId);
  for (auto& [request, completion] : writes) SendWriteCompletion(completion, m_clientId);
  SendingQueue() = nullptr;
  if (reads.empty() && writes.empty()) return;
  std::lock_guard lock(m_lock);
  for (auto& entry : reads) Recycle(entry.first);
  for (auto& entry : writes) Recycle(entry.first);
}

}  // namespace nx::opc
