#include "server/opc/groups/async_calls.h"

#include <chrono>

#include "platform/opc/da10_stream.h"
#include "platform/opc/opc_errors.h"
#include "platform/win/time.h"
#include "server/opc/call_lines.h"
#include "server/opc/groups/opc_group.h"
#include "server/opc/groups/opc_item.h"
#include "server/opc/groups/task_array.h"
#include "server/opc/groups/write_pacing.h"
#include "server/opc/opc_trace.h"
#include "server/opc/server_module.h"
#include "server/opc/server_state.h"

namespace nx::opc {
namespace {

constexpr const char16_t* kAbortingLine = u"Aborting request, server is shutting down.  Result = 0x%08X";

// The size the item's current value takes in a DA 1.0 stream.
std::size_t StreamSize(COpcItem& item, bool filtered) {
  VARIANT value{};
  // Sizing leaves an item that has no value yet waiting for its first one.
  item.PeekValue(value, filtered);
  const std::size_t size = ValueImageSize(value);
  VariantClear(&value);
  return size;
}

// Whether the item's value is older than `maxAge` at `now` (DA 3.0; 0xFFFFFFFF: never).
bool OlderThan(COpcItem& item, const FILETIME& now, DWORD maxAge) {
  if (maxAge == 0xFFFFFFFF) return false;
  return maxAge == 0 || !item.IsFresh(now, maxAge);
}

std::chrono::steady_clock::time_point ReadDeadline() {
  return std::chrono::steady_clock::now() +
         std::chrono::milliseconds(GetOpcDaSettings().GetSynchronousRequestsWaitPeriod());
}

}  // namespace

bool AsyncCalls::RequestDeviceRead(COpcItem& item) {
  if ((!item.IsActive() || !m_group.IsActive()) && !item.ActivateForDeviceRead()) return false;
  if (FAILED(GetServerServices()->ReadItem(&item))) item.InvalidateBad();
  return true;
}

void AsyncCalls::TraceOutcome(COpcTrace& trace, HRESULT result, bool da10, DWORD id, const HRESULT* errors,
                              DWORD count) {
  trace.Line(kSucceededLine, result);
  trace.Line(da10 ? u"[out] TransactionID = 0x%08X" : u"[out] CancelID = 0x%08X", id);
  if (!trace.IsOpen()) return;
  for (DWORD i = 0; i < count; ++i) trace.Line(u"[out] Error [%d] = 0x%08X", i, errors[i]);
}

HRESULT AsyncCalls::Read(COpcTrace& trace, const AsyncReadCall& call, DWORD* id, HRESULT** errors) {
  *errors = nullptr;
  *id = 0;
  TaskArray<HRESULT> results(call.count);
  CAsyncReadRequest* request = results ? m_group.m_requests.AcquireReadRequest() : nullptr;
  if (request == nullptr) return OutOfMemory(trace);
  const DWORD requestId = request->Id();
  trace.Line(call.initializing);
  const RequestKind kind = call.parameters.target.kind;
  const bool da10 = kind == RequestKind::kDa10;
  const bool cache = call.parameters.source == OPC_DS_CACHE;
  const bool filtered = cache && !call.parameters.ignoreDeadband;
  request->SetParameters(call.parameters);
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  bool anyUnknown = false;
  std::size_t reserved = 0;
  // The line of the failure that ends the call; the request goes back to the queue only after
  // the item lock is released, since the queue's worker takes the item lock under the queue's.
  const char16_t* failure = nullptr;
  {
    std::lock_guard lock(m_group.m_itemLock);
    for (DWORD i = 0; i < call.count; ++i) {
      if (!ServerRunning()) {
        failure = kAbortingLine;
        break;
      }
      COpcItem* item = m_group.FindItem(call.handles[i]);
      if (item == nullptr) {
        results[i] = OPC_E_INVALIDHANDLE;
        anyUnknown = true;
        continue;
      }
      trace.Line(u"ServerHandle 0x%08X -> ItemID = %s.", call.handles[i], item->GetItemId().c_str());
      const DWORD maxAge = call.maxAges != nullptr ? call.maxAges[i] : 0;
      const bool deviceRead = kind == RequestKind::kDa30 ? OlderThan(*item, now, maxAge) : !cache;
      if (deviceRead && !RequestDeviceRead(*item) && !da10) {
        failure = u"Failure starting in active item. Result = 0x%08X";
        break;
      }
      request->AddItem(call.handles[i], item->GetClientHandle(), maxAge);
      if (da10) reserved += StreamSize(*item, filtered);
      results[i] = S_OK;
    }
  }
  if (failure != nullptr) {
    trace.Line(failure, E_FAIL);
    m_group.m_requests.Release(request, requestId);
    return E_FAIL;
  }
  // Without a transaction for every item, DA 1.0 and 2.0 make none; DA 3.0 reads the others.
  if (anyUnknown && kind != RequestKind::kDa30) {
    m_group.m_requests.Release(request, requestId);
  } else {
    *id = request->Id();
    request->Start(reserved, ReadDeadline());
  }
  const HRESULT result = anyUnknown ? S_FALSE : S_OK;
  TraceOutcome(trace, result, da10, *id, &results[0], call.count);
  *errors = results.Release();
  return result;
}

HRESULT AsyncCalls::Refresh(COpcTrace& trace, const AsyncReadCall& call, DWORD* id) {
  *id = 0;
  if (!m_group.IsActive()) {
    trace.Line(u"The group is inactive.  Result = 0x%08X", E_FAIL);
    return E_FAIL;
  }
  // Taken before the item lock, which is held for the rest of the call: the queue's lock comes
  // first.
  CAsyncReadRequest* request = m_group.m_requests.AcquireReadRequest();
  if (request == nullptr) return OutOfMemory(trace);
  const DWORD requestId = request->Id();
  const RequestKind kind = call.parameters.target.kind;
  const bool device = call.parameters.source == OPC_DS_DEVICE;
  const bool filtered = !device && !call.parameters.ignoreDeadband;
  std::unique_lock lock(m_group.m_itemLock);
  const auto fail = [&](const char16_t* line, HRESULT result) {
    trace.Line(line, result);
    lock.unlock();
    m_group.m_requests.Release(request, requestId);
    return result;
  };
  if (m_group.m_items.empty()) return fail(u"There are no items belonging to this group.  Result = 0x%08X", E_FAIL);
  trace.Line(call.initializing);
  request->SetParameters(call.parameters);
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  std::size_t reserved = 0;
  std::size_t taken = 0;
  for (COpcItem* item : m_group.m_items) {
    if (!ServerRunning()) return fail(kAbortingLine, E_FAIL);
    trace.Line(u"Pending refresh for ItemID = %s.", item->GetItemId().c_str());
    if (!item->IsActive()) continue;
    const bool deviceRead = kind == RequestKind::kDa30 ? OlderThan(*item, now, call.refreshMaxAge) : device;
    if (deviceRead && FAILED(GetServerServices()->ReadItem(item))) item->InvalidateBad();
    request->AddItem(item->ServerHandle(), item->GetClientHandle(), call.refreshMaxAge);
    if (kind == RequestKind::kDa10) reserved += StreamSize(*item, filtered);
    ++taken;
  }
  if (taken == 0) return fail(u"There are no active items belonging to this group.  Result = 0x%08X", E_FAIL);
  *id = request->Id();
  request->Start(reserved, ReadDeadline());
  trace.Line(kSucceededLine, S_OK);
  trace.Line(kind == RequestKind::kDa10 ? u"[out] TransactionID = 0x%08X" : u"[out] CancelID = 0x%08X", *id);
  return S_OK;
}

HRESULT AsyncCalls::Write(COpcTrace& trace, const AsyncWriteCall& call, DWORD* id, HRESULT** errors) {
  *errors = nullptr;
  *id = 0;
  TaskArray<HRESULT> results(call.count);
  CAsyncWriteRequest* request = results ? m_group.m_requests.AcquireWriteRequest() : nullptr;
  if (request == nullptr) return OutOfMemory(trace);
  const DWORD requestId = request->Id();
  trace.Line(call.initializing);
  const bool da10 = call.target.kind == RequestKind::kDa10;
  request->SetParameters(call.target);
  // Never under the item lock (the queue's worker takes it under the queue's lock). Once
  // started, the request may already be the worker's: the queue then keeps it.
  const auto abort = [&] {
    trace.Line(kAbortingLine, E_FAIL);
    m_group.m_requests.Release(request, requestId);
    return E_FAIL;
  };
  HRESULT result = S_OK;
  std::vector<bool> added(call.count, false);
  bool stopped = false;
  {
    std::lock_guard lock(m_group.m_itemLock);
    for (DWORD i = 0; i < call.count; ++i) {
      if (!ServerRunning()) {
        stopped = true;
        break;
      }
      COpcItem* item = m_group.FindItem(call.handles[i]);
      if (item == nullptr) {
        results[i] = OPC_E_INVALIDHANDLE;
      } else if (call.unsupported[i]) {
        // Never written, so never waited for.
        results[i] = OPC_E_NOTSUPPORTED;
      } else {
        trace.Line(u"ServerHandle 0x%08X -> ItemID = %s.", call.handles[i], item->GetItemId().c_str());
        request->AddItem(call.handles[i], item->GetClientHandle());
        added[i] = true;
        continue;
      }
      result = S_FALSE;
    }
  }
  if (stopped) return abort();
  request->Start();
  // Without the request's lock: devices may report outcomes while the writes start. From here
  // on the worker may complete and recycle the request at any time, so it is reached through
  // its ID only, which then finds nothing (or a request that waits for other items).
  for (DWORD i = 0; i < call.count; ++i) {
    if (!ServerRunning()) return abort();
    if (!added[i]) continue;
    HRESULT started = m_group.WriteItemValue(call.handles[i], *call.values[i], requestId);
    // A write that cannot start fails in the completion; the call itself accepted the item.
    if (FAILED(started)) {
      if (da10) started = E_FAIL;
      m_group.m_requests.OnItemWriteComplete(requestId, call.handles[i], false, da10 ? nullptr : &started);
    }
    results[i] = S_OK;
    PauseAfterWriteRun(i);
  }
  *id = requestId;
  TraceOutcome(trace, result, da10, *id, &results[0], call.count);
  *errors = results.Release();
  return result;
}

HRESULT AsyncCalls::Cancel(COpcTrace& trace, DWORD id, bool onlyRunning) {
  const auto outcome = m_group.m_requests.Cancel(id);
  const bool succeeded = outcome == CAsyncRequestQueue::CancelResult::kCancelled ||
                         (!onlyRunning && outcome == CAsyncRequestQueue::CancelResult::kAlreadyComplete);
  const HRESULT result = succeeded ? S_OK : E_FAIL;
  trace.Line(succeeded ? kSucceededLine : kFailedLine, result);
  return result;
}

}  // namespace nx::opc
