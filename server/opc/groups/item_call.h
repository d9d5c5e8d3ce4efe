// The shape every item management call of a group shares (IOPCItemMgt, IOPCItemDeadbandMgt,
// IOPCItemSamplingMgt): its trace event with group name and count, the request guard, and the
// loop over server handles under the group's item lock with an error per handle.
#pragma once

#include <mutex>
#include <string>

#include "platform/opc/opc_errors.h"
#include "platform/sync/ordered_mutex.h"
#include "server/opc/call_lines.h"
#include "server/opc/groups/opc_item.h"
#include "server/opc/groups/task_array.h"
#include "server/opc/opc_trace.h"
#include "server/opc/server_module.h"
#include "server/opc/server_state.h"

namespace nx::opc {

inline constexpr const char16_t* kAborting = u"Aborting request, server is shutting down.  Result = 0x%08X";

// The opening of every item management call: trace event, group name, count.
struct Call {
  Call(int event, const char16_t* title, DWORD clientId, const void* pointer, const std::u16string& group, DWORD count)
      : trace(*GetServerServices()) {
    trace.Begin(event, title, clientId, pointer);
    trace.Line(u"GroupName = %s", group.c_str());
    trace.Line(u"[in] Count = %d", count);
  }
  // False (traced) when the server rejects requests.
  bool Admitted() { return !Refused(guard, trace); }
  HRESULT InvalidArguments() { return nx::opc::InvalidArguments(trace); }
  HRESULT OutOfMemory() {
    trace.Line(kOutOfMemoryLine, E_OUTOFMEMORY);
    return E_OUTOFMEMORY;
  }
  HRESULT Aborted() {
    trace.Line(kAborting, E_FAIL);
    return E_FAIL;
  }
  // S_FALSE when any element failed; the errors are traced.
  HRESULT Finish(HRESULT* errors, DWORD count) {
    HRESULT result = S_OK;
    for (DWORD i = 0; i < count; ++i) {
      if (FAILED(errors[i])) result = S_FALSE;
    }
    trace.Line(kSucceededLine, result);
    for (DWORD i = 0; i < count; ++i) trace.Line(u"[out] Error [%d] = 0x%08X", i, errors[i]);
    return result;
  }

  COpcTrace trace;
  COpcRequestGuard guard;
};

// What an item method does when the server stops running during its loop.
enum class WhenStopping {
  kAbortCall,  // the call fails
  kFailRest,   // this element and the rest fail
  kCarryOn,    // nothing: the method does not depend on the server
};

// The loop of the methods that act on items by server handle, with the item lock held: the
// error array, the look-up and trace of each handle, the stop rule and the result. `act` gives
// an element's result for a valid item.
template <typename Find, typename Act>
HRESULT ForEachHandle(Call& call, nx::sync::OrderedRecursiveMutex& itemLock, Find find, DWORD count,
                      const OPCHANDLE* handles, HRESULT** errors, WhenStopping stopping, Act act) {
  *errors = nullptr;
  TaskArray<HRESULT> out(count);
  if (!out) return call.OutOfMemory();
  std::lock_guard lock(itemLock);
  bool stopped = false;
  for (DWORD i = 0; i < count; ++i) {
    if (stopping != WhenStopping::kCarryOn && (stopped || !ServerRunning())) {
      if (stopping == WhenStopping::kAbortCall) return call.Aborted();
      if (!stopped) call.trace.Line(kAborting, E_FAIL);
      stopped = true;
      out[i] = E_FAIL;
      continue;
    }
    COpcItem* item = find(handles[i]);
    if (item == nullptr) {
      out[i] = OPC_E_INVALIDHANDLE;
      continue;
    }
    call.trace.Line(u"ServerHandle 0x%08X -> ItemID = %s.", handles[i], item->GetItemId().c_str());
    out[i] = act(*item, i);
  }
  const HRESULT result = call.Finish(&out[0], count);
  *errors = out.Release();
  return result;
}

}  // namespace nx::opc
