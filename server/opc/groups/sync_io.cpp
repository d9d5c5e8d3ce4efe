/*
 * Serves synchronous reads and writes of a group's items. Read and Write trace their inputs, run
 * the Refused check, validate the arguments and only then allocate the arrays that the client will
 * own. ReadMaxAge and WriteVQT first sort their items, pass the eligible ones to Read or Write,
 * and merge the results back by index. Across a release of the item lock the code keeps handles,
 * not item pointers, because an item may be removed in between. Waits poll in short steps until an
 * outcome, a deadline or the group's exit.
 */
#include "server/opc/groups/sync_io.h"

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "platform/opc/opc_errors.h"
#include "platform/win/time.h"
#include "server/opc/call_lines.h"
#include "server/opc/groups/opc_group.h"
#include "server/opc/groups/opc_item.h"
#include "server/opc/groups/read_outputs.h"
#include "server/opc/groups/task_array.h"
#include "server/opc/groups/trace_values.h"
#include "server/opc/groups/write_pacing.h"
#include "server/opc/opc_trace.h"
#include "server/opc/server_module.h"
#include "server/opc/server_state.h"

namespace nx::opc {
namespace {

constexpr const char16_t* kAbortingLine = u"Aborting request, server is shutting down.  Result = 0x%08X";
// Milliseconds of each WaitForExit call in the wait loops: the loops sleep between checks, yet
// notice an answer about one step after it arrives.
constexpr DWORD kPollStep = 10;
// The largest std::size_t; entry numbers count up from 0 and cannot reach it.
constexpr std::size_t kNoEntry = static_cast<std::size_t>(-1);

// Returns false so that a bool helper can trace the abort and fail in one statement.
bool Aborted(COpcTrace& trace) {
  trace.Line(kAbortingLine, E_FAIL);
  return false;
}

void TraceItem(COpcTrace& trace, OPCHANDLE handle, const COpcItem& item) {
  trace.Line(u"ServerHandle 0x%08X -> ItemID = %s.", handle, item.GetItemId().c_str());
}

template <typename Value>
void TraceWriteInputs(COpcTrace& trace, const std::u16string& group, DWORD count, const OPCHANDLE* handles,
                      const Value* values) {
  trace.Line(u"GroupName = %s", group.c_str());
  TraceList(trace, count, handles);
  TraceValues(trace, values, count);
}

// Frees what the variants own, not the array. Entries a partial read never reached are still
// zeroed, which is VT_EMPTY, so clearing the full count is valid.
void ClearValues(OPCITEMSTATE* states, DWORD count) {
  for (DWORD i = 0; i < count; ++i) VariantClear(&states[i].vDataValue);
}

}  // namespace

// A client that holds only this interface thereby keeps the whole group alive.
HRESULT COpcSyncIO::QueryInterface(REFIID iid, void** object) { return m_group.QueryInterface(iid, object); }
ULONG COpcSyncIO::AddRef() { return m_group.AddRef(); }
ULONG COpcSyncIO::Release() { return m_group.Release(); }

HRESULT COpcSyncIO::Read(OPCDATASOURCE source, DWORD count, OPCHANDLE* serverItems, OPCITEMSTATE** values,
                         HRESULT** errors) {
  COpcTrace trace(*GetServerServices());
  trace.Begin(38, u"IOPCSyncIO::Read ()", m_group.m_clientId, static_cast<IOPCSyncIO*>(this));
  trace.Line(u"GroupName = %s", m_group.GetName().c_str());
  // Inputs are traced before they are checked, so that rejected calls show them too; the list
  // helpers skip null arrays.
  TraceSource(trace, source);
  TraceList(trace, count, serverItems);
  const COpcRequestGuard guard;
  if (Refused(guard, trace)) return E_FAIL;
  if (count == 0 || serverItems == nullptr || values == nullptr || errors == nullptr ||
      (source != OPC_DS_CACHE && source != OPC_DS_DEVICE))
    return InvalidArguments(trace);
  *values = nullptr;
  *errors = nullptr;
  // Zeroing makes each error start as S_OK and each variant as VT_EMPTY. Every return before
  // Release frees both arrays.
  TaskArray<OPCITEMSTATE> states(count);
  TaskArray<HRESULT> results(count);
  if (!states || !results) return OutOfMemory(trace);
  const bool read = source == OPC_DS_CACHE ? ReadCache(trace, count, serverItems, &states[0], &results[0])
                                           : ReadDevice(trace, count, serverItems, &states[0], &results[0]);
  // Some states may already be filled. TaskArray frees only its block, so strings and arrays
  // inside the variants have to be cleared here.
  if (!read) {
    ClearValues(&states[0], count);
    return E_FAIL;
  }
  // The outcome and the trace lines come before the arrays are released, since Release leaves a
  // TaskArray holding null.
  const HRESULT result = ListOutcome(&results[0], count);
  trace.Line(kSucceededLine, result);
  if (trace.IsOpen()) {
    for (DWORD i = 0; i < count; ++i) {
      trace.Line(u"[out] Error [%d] = 0x%08X", i, results[i]);
      if (FAILED(results[i])) continue;
      trace.Line(u"[out] Value [%d] = %s", i, ValueText(states[i].vDataValue).c_str());
      TraceTime(trace, u"[out]", i, states[i].ftTimeStamp);
      trace.Line(u"[out] Quality [%d] = 0x%04X", i, states[i].wQuality);
      trace.Line(u"[out] ClientHandle [%d] = 0x%08X", i, states[i].hClient);
    }
  }
  *values = states.Release();
  *errors = results.Release();
  return result;
}

// Answers from what the items already hold, without a device request. The lock covers the whole
// list, so no item goes away between lookup and use. An unknown handle fails its own entry only;
// false means the server stopped.
bool COpcSyncIO::ReadCache(COpcTrace& trace, DWORD count, const OPCHANDLE* handles, OPCITEMSTATE* states,
                           HRESULT* errors) {
  // The option switches the filter off, so the flag passed to GetValue is its negation.
  const bool filtered = !GetOpcComplianceSettings().Get(ComplianceOption::kIgnoreDeadbandOnCacheReturns);
  std::lock_guard lock(m_group.m_itemLock);
  for (DWORD i = 0; i < count; ++i) {
    if (!ServerRunning()) return Aborted(trace);
    OPCITEMSTATE& state = states[i];
    COpcItem* item = m_group.FindItem(handles[i]);
    if (item == nullptr) {
      errors[i] = OPC_E_INVALIDHANDLE;
      continue;
    }
    TraceItem(trace, handles[i], *item);
    state.hClient = item->GetClientHandle();
    const HRESULT result = item->GetValue(state.vDataValue, filtered, &state.ftTimeStamp, nullptr);
    // Inactivity is not an error: the client gets S_OK with out-of-service quality, even when
    // GetValue failed.
    if (!item->IsActive() || !m_group.IsActive()) {
      state.wQuality = kQualityOutOfService;
      errors[i] = S_OK;
    } else {
      state.wQuality = FAILED(result) ? kQualityBad : item->GetQuality();
      errors[i] = result;
    }
    // Tests the stored error, not GetValue's result: the value of an inactive item stays in the
    // reply, while that of a failed entry is dropped.
    if (FAILED(errors[i])) VariantClear(&state.vDataValue);
  }
  return true;
}

// Works in three passes: activate inactive items, request every read, then wait for and collect
// the answers in list order. Requesting everything before the first wait lets the waiting times
// overlap. Each activation made here has to be taken back on every way out, either by the
// collecting pass or by EndDeviceReads.
bool COpcSyncIO::ReadDevice(COpcTrace& trace, DWORD count, const OPCHANDLE* handles, OPCITEMSTATE* states,
                            HRESULT* errors) {
  FILETIME start;
  // Taken before the requests go out, so that an answer arriving at once still counts as fresh.
  GetSystemTimeAsFileTime(&start);
  std::vector<bool> valid(count, false);
  {
    std::lock_guard lock(m_group.m_itemLock);
    for (DWORD i = 0; i < count; ++i) {
      if (!ServerRunning()) {
        // Only handles before i can have been activated so far.
        EndDeviceReads(i, handles);
        return Aborted(trace);
      }
      COpcItem* item = m_group.FindItem(handles[i]);
      if (item == nullptr) continue;
      valid[i] = true;
      TraceItem(trace, handles[i], *item);
      // A device read serves inactive items too, so they are activated for its duration;
      // TakeDeviceReadActivation later tells which ones to switch off again.
      if (!item->IsActive() || !m_group.IsActive()) item->ActivateForDeviceRead();
    }
    for (DWORD i = 0; i < count; ++i) {
      COpcItem* item = valid[i] ? m_group.FindItem(handles[i]) : nullptr;
      if (item == nullptr || SUCCEEDED(GetServerServices()->ReadItem(item))) continue;
      trace.Line(u"Read request failed for item %s. Setting quality to bad.", item->GetItemId().c_str());
      item->InvalidateBad();
    }
  }
  // Every item waits against one deadline: devices that do not answer time out together.
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::milliseconds(GetOpcDaSettings().GetSynchronousRequestsWaitPeriod());
  const bool failOnBadQuality = GetOpcComplianceSettings().Get(ComplianceOption::kSynchronousReadFailureOnBadQuality);
  for (DWORD i = 0; i < count; ++i) {
    const auto abort = [&] {
      EndDeviceReads(count, handles);
      return Aborted(trace);
    };
    if (!ServerRunning()) return abort();
    if (!valid[i]) {
      errors[i] = OPC_E_INVALIDHANDLE;
      continue;
    }
    bool timedOut = false;
    // The item lock is held only for each look at the item, not while sleeping, so that other
    // threads can take it meanwhile.
    for (;;) {
      {
        std::lock_guard lock(m_group.m_itemLock);
        COpcItem* item = m_group.FindItem(handles[i]);
        if (item == nullptr || item->IsFresh(start, 0)) break;
      }
      // Checked after freshness, so a late turn does not fail an answered item. With a wait period
      // of 1000 ms, a silent item 0 uses up the whole period; item 1, which answered after 200 ms,
      // leaves the loop above and still returns its value.
      if (std::chrono::steady_clock::now() >= deadline) {
        timedOut = true;
        break;
      }
      // A server that stops running ends the wait as the group's exit does.
      if (!ServerRunning() || m_group.m_signals.WaitForExit(kPollStep)) return abort();
    }
    std::lock_guard lock(m_group.m_itemLock);
    // Looked up again because the lock was released after the wait loop's last look.
    COpcItem* item = m_group.FindItem(handles[i]);
    if (item == nullptr) {  // removed while the device answered
      errors[i] = OPC_E_INVALIDHANDLE;
      continue;
    }
    OPCITEMSTATE& state = states[i];
    state.hClient = item->GetClientHandle();
    if (timedOut) {
      // Invalidated while still activated, so that the bad quality stays in the cache.
      item->InvalidateBad();
      trace.Line(u"Timed out on synchronous device read for item %s.", item->GetItemId().c_str());
    }
    // Comes before the timeout and bad-quality branches, so that neither leaves this item
    // activated.
    if (item->TakeDeviceReadActivation()) GetServerServices()->ActivateItem(item, false);
    if (timedOut) {
      errors[i] = E_FAIL;
      continue;
    }
    // False asks for the value without the filter that ReadCache may apply.
    const HRESULT result = item->GetValue(state.vDataValue, false, &state.ftTimeStamp, nullptr);
    if (FAILED(result)) {
      trace.Line(u"GetData failed for item %s (Result = 0x%08X). Setting quality to bad.", item->GetItemId().c_str(),
                 result);
      state.wQuality = kQualityBad;
    } else {
      state.wQuality = item->GetQuality();
    }
    // With the option set, any quality other than exactly kQualityGood fails the whole call.
    // EndDeviceReads covers the items not reached yet, and Read clears the values collected so
    // far.
    if (state.wQuality != kQualityGood && failOnBadQuality) {
      EndDeviceReads(count, handles);
      trace.Line(kFailedLine, E_FAIL);
      return false;
    }
    errors[i] = result;
    if (FAILED(result)) VariantClear(&state.vDataValue);
  }
  return true;
}

// Used where a device read ends early. Items already collected have given up their activation and
// are passed over, so callers may hand in the full count.
void COpcSyncIO::EndDeviceReads(DWORD count, const OPCHANDLE* handles) {
  std::lock_guard lock(m_group.m_itemLock);
  for (DWORD i = 0; i < count; ++i) {
    COpcItem* item = m_group.FindItem(handles[i]);
    if (item != nullptr && item->TakeDeviceReadActivation()) GetServerServices()->ActivateItem(item, false);
  }
}

// Splits the items into those whose cached value is recent enough and those that need the device,
// then issues at most one Read for each list.
HRESULT COpcSyncIO::ReadMaxAge(DWORD count, OPCHANDLE* serverItems, DWORD* maxAge, VARIANT** values, WORD** qualities,
                               FILETIME** timeStamps, HRESULT** errors) {
  COpcTrace trace(*GetServerServices());
  trace.Begin(88, u"IOPCSyncIO2::ReadMaxAge ()", m_group.m_clientId, static_cast<IOPCSyncIO2*>(this));
  trace.Line(u"GroupName = %s", m_group.GetName().c_str());
  TraceList(trace, count, serverItems);
  if (maxAge != nullptr && trace.IsOpen()) {
    for (DWORD i = 0; i < count; ++i) trace.Line(u"[in] MaxAge [%d] = %d", i, maxAge[i]);
  }
  const COpcRequestGuard guard;
  if (Refused(guard, trace)) return E_FAIL;
  if (count == 0 || serverItems == nullptr || maxAge == nullptr || values == nullptr || qualities == nullptr ||
      timeStamps == nullptr || errors == nullptr)
    return InvalidArguments(trace);
  MaxAgeReadOutputs outputs(count, values, qualities, timeStamps, errors);
  if (!outputs.Allocated()) return OutOfMemory(trace);
  for (DWORD i = 0; i < count; ++i) outputs.Error(i) = E_FAIL;
  FILETIME now;
  // One instant for the whole call, so that all ages are judged against the same time.
  GetSystemTimeAsFileTime(&now);
  HRESULT result = S_OK;
  std::vector<DWORD> fromCache;
  std::vector<DWORD> fromDevice;
  {
    std::lock_guard lock(m_group.m_itemLock);
    for (DWORD i = 0; i < count; ++i) {
      COpcItem* item = m_group.FindItem(serverItems[i]);
      if (item == nullptr) {
        outputs.Error(i) = OPC_E_INVALIDHANDLE;
        result = S_FALSE;
        continue;
      }
      TraceItem(trace, serverItems[i], *item);
      // An age of 0xFFFFFFFF takes the cache even for an inactive item, and 0 goes to the device.
      // An age of 500 takes the cache only if item and group are active, the item is connected and
      // its value is fresh within 500.
      const bool recentEnough =
          maxAge[i] == 0xFFFFFFFF || (maxAge[i] != 0 && item->GetQuality() != kQualityNotConnected &&
                                      m_group.IsActive() && item->IsActive() && item->IsFresh(now, maxAge[i]));
      (recentEnough ? fromCache : fromDevice).push_back(i);
    }
  }
  // Each list is read through this group's own Read, as a client would.
  struct Delegation {
    std::vector<DWORD>& indexes;
    OPCDATASOURCE source;
    const char16_t* line;
  };
  const Delegation delegations[] = {
      {fromCache, OPC_DS_CACHE,
       u"Delegating synchronous cache read to IOPCSyncIO::Read for %d item(s) within the MaxAge period."},
      {fromDevice, OPC_DS_DEVICE,
       u"Delegating synchronous device read to IOPCSyncIO::Read for %d item(s) not within the MaxAge period."},
  };
  // The item lock is no longer held here. An item removed since the sorting gets its
  // invalid-handle error from Read.
  for (const Delegation& delegation : delegations) {
    if (delegation.indexes.empty()) continue;
    const DWORD n = static_cast<DWORD>(delegation.indexes.size());
    std::vector<OPCHANDLE> handles;
    for (const DWORD i : delegation.indexes) handles.push_back(serverItems[i]);
    trace.Line(delegation.line, n);
    OPCITEMSTATE* states = nullptr;
    HRESULT* readErrors = nullptr;
    const HRESULT read = Read(delegation.source, n, handles.data(), &states, &readErrors);
    // Read assigns its output arrays only on success, so there is nothing to free here.
    if (FAILED(read)) {
      trace.Line(kFailedLine, read);
      return read;
    }
    if (read == S_FALSE) result = S_FALSE;
    for (DWORD k = 0; k < n; ++k) {
      // Maps the position in the delegated list back to the client's: with indexes {1, 4}, k = 1
      // fills output 4.
      const DWORD i = delegation.indexes[k];
      outputs.Value(i) = states[k].vDataValue;  // moved: the state's copy is not cleared
      outputs.Quality(i) = states[k].wQuality;
      outputs.Time(i) = states[k].ftTimeStamp;
      outputs.Error(i) = readErrors[k];
    }
    CoTaskMemFree(states);
    CoTaskMemFree(readErrors);
  }
  outputs.Hand(trace, result);
  return result;
}

// Starts all writes through one request, then polls that request until every outcome is in or the
// wait period ends.
HRESULT COpcSyncIO::Write(DWORD count, OPCHANDLE* serverItems, VARIANT* values, HRESULT** errors) {
  COpcTrace trace(*GetServerServices());
  trace.Begin(39, u"IOPCSyncIO::Write ()", m_group.m_clientId, static_cast<IOPCSyncIO*>(this));
  TraceWriteInputs(trace, m_group.GetName(), count, serverItems, values);
  const COpcRequestGuard guard;
  if (Refused(guard, trace)) return E_FAIL;
  if (count == 0 || serverItems == nullptr || values == nullptr || errors == nullptr) return InvalidArguments(trace);
  *errors = nullptr;
  TaskArray<HRESULT> results(count);
  // Acquired only once the result array exists, so a null request stands for either allocation
  // failing.
  CAsyncWriteRequest* request = results ? m_group.m_requests.AcquireWriteRequest() : nullptr;
  if (request == nullptr) return OutOfMemory(trace);
  // The request belongs to this call until it has seen every outcome; then it is recycled.
  const DWORD requestId = request->Id();
  const std::unique_ptr<CAsyncWriteRequest, std::function<void(CAsyncWriteRequest*)>> held(
      request, [this, requestId](CAsyncWriteRequest* r) { m_group.m_requests.Release(r, requestId); });
  request->SetParameters(CompletionTarget{});
  std::vector<std::size_t> entryOf(count, kNoEntry);
  if (!WriteValues(trace, count, serverItems, values, *request, entryOf, &results[0])) return E_FAIL;

  // Bounded: a device that never reports its outcome fails its items after the wait period.
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::milliseconds(GetOpcDaSettings().GetSynchronousRequestsWaitPeriod());
  while (!request->HasAllOutcomes()) {
    if (!ServerRunning() || m_group.m_signals.WaitForExit(kPollStep)) {
      Aborted(trace);
      return E_FAIL;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      trace.Line(u"Timed out waiting for synchronous write completion.");
      // A timeout does not fail the whole call; the outcomes are still evaluated item by item
      // below.
      break;
    }
  }
  for (DWORD i = 0; i < count; ++i) {
    // Entries that already hold an error keep it, such as the specific code of a write that could
    // not be started.
    if (results[i] == S_OK && entryOf[i] != kNoEntry)
      results[i] = SUCCEEDED(request->OutcomeOf(entryOf[i])) ? S_OK : E_FAIL;
  }
  const HRESULT result = ListOutcome(&results[0], count);
  TraceListOutcome(trace, result, &results[0], count);
  *errors = results.Release();
  return result;
}

// Registers every valid item before starting the first write, so that an outcome reported early
// finds its entry. For handles valid, unknown, valid, entryOf becomes 0, kNoEntry, 1.
bool COpcSyncIO::WriteValues(COpcTrace& trace, DWORD count, const OPCHANDLE* handles, const VARIANT* values,
                             CAsyncWriteRequest& request, std::vector<std::size_t>& entryOf, HRESULT* errors) {
  {
    std::lock_guard lock(m_group.m_itemLock);
    std::size_t entries = 0;
    for (DWORD i = 0; i < count; ++i) {
      if (!ServerRunning()) return Aborted(trace);
      COpcItem* item = m_group.FindItem(handles[i]);
      if (item == nullptr) continue;
      TraceItem(trace, handles[i], *item);
      request.AddItem(handles[i], item->GetClientHandle());
      entryOf[i] = entries++;
      // Provisional: it means the write is pending, and Write replaces it with the reported
      // outcome.
      errors[i] = S_OK;
    }
  }
  // Without the request's lock: a device may report its outcome while the writes start.
  for (DWORD i = 0; i < count; ++i) {
    if (!ServerRunning()) return Aborted(trace);
    if (entryOf[i] == kNoEntry) {
      errors[i] = OPC_E_INVALIDHANDLE;
      continue;
    }
    const HRESULT started = m_group.WriteItemValue(handles[i], values[i], request.Id());
    // A write that did not start is completed here as failed; otherwise Write would wait for its
    // outcome until the deadline.
    if (FAILED(started)) {
      request.OnItemWriteComplete(handles[i], false);
      errors[i] = started;
    }
    PauseAfterWriteRun(i);
  }
  return true;
}

// Writes plain values only. Items that specify a quality or time stamp are answered with
// OPC_E_NOTSUPPORTED, and the others go to Write in one call.
HRESULT COpcSyncIO::WriteVQT(DWORD count, OPCHANDLE* serverItems, OPCITEMVQT* values, HRESULT** errors) {
  COpcTrace trace(*GetServerServices());
  trace.Begin(89, u"IOPCSyncIO2::WriteVQT ()", m_group.m_clientId, static_cast<IOPCSyncIO2*>(this));
  TraceWriteInputs(trace, m_group.GetName(), count, serverItems, values);
  const COpcRequestGuard guard;
  if (Refused(guard, trace)) return E_FAIL;
  if (count == 0 || serverItems == nullptr || values == nullptr || errors == nullptr) return InvalidArguments(trace);
  *errors = nullptr;
  TaskArray<HRESULT> results(count);
  if (!results) return OutOfMemory(trace);
  HRESULT result = S_OK;
  std::vector<DWORD> written;
  {
    std::lock_guard lock(m_group.m_itemLock);
    for (DWORD i = 0; i < count; ++i) {
      results[i] = E_FAIL;
      COpcItem* item = m_group.FindItem(serverItems[i]);
      if (item == nullptr) {
        results[i] = OPC_E_INVALIDHANDLE;
      } else if (values[i].bQualitySpecified || values[i].bTimeStampSpecified) {
        results[i] = OPC_E_NOTSUPPORTED;
      } else {
        written.push_back(i);
        continue;
      }
      // Reached only for rejected items, since accepted ones continue above; a single rejection
      // turns the call's result into S_FALSE.
      result = S_FALSE;
    }
  }
  if (!written.empty()) {
    const DWORD n = static_cast<DWORD>(written.size());
    trace.Line(u"Delegating synchronous write to IOPCSyncIO::Write for %d item(s).", n);
    std::vector<OPCHANDLE> handles;
    std::vector<VARIANT> copies;
    for (const DWORD i : written) {
      handles.push_back(serverItems[i]);
      copies.push_back(values[i].vDataValue);  // shallow: Write only reads the values
    }
    HRESULT* writeErrors = nullptr;
    const HRESULT write = Write(n, handles.data(), copies.data(), &writeErrors);
    // Fails the whole call, including the items rejected above: the client's error pointer stays
    // null and results is freed on return.
    if (FAILED(write)) {
      trace.Line(kFailedLine, write);
      return write;
    }
    if (write == S_FALSE) result = S_FALSE;
    // With written = {0, 2}, writeErrors[1] lands in results[2]; rejected entries keep the errors
    // set above.
    for (DWORD k = 0; k < n; ++k) results[written[k]] = writeErrors[k];
    CoTaskMemFree(writeErrors);
  }
  TraceListOutcome(trace, result, &results[0], count);
  *errors = results.Release();
  return result;
}

}  // namespace nx::opc
