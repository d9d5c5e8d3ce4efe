// What the three generations of a group's asynchronous I/O (IOPCAsyncIO, IOPCAsyncIO2,
// IOPCAsyncIO3) share once a call is admitted and its arguments checked: building the request
// in the group's queue from the client's handles, starting the device reads or writes it needs,
// and cancelling by request ID. Each returns the call's result, traced.
#pragma once

#include <vector>

#include "server/opc/groups/async_request.h"

namespace nx::opc {

class COpcGroup;
class COpcTrace;

// A read of a list of items (DA 1.0 Read, DA 2.0 Read, DA 3.0 ReadMaxAge) or of all active
// items (the refreshes).
struct AsyncReadCall {
  ReadParameters parameters;
  const char16_t* initializing = nullptr;  // the "Initializing ..." line
  DWORD count = 0;
  const OPCHANDLE* handles = nullptr;
  const DWORD* maxAges = nullptr;  // DA 3.0 reads; refreshes of DA 3.0 use `refreshMaxAge`
  DWORD refreshMaxAge = 0xFFFFFFFF;
};

// A write of a list of items; an item whose value asks for a quality or time stamp
// (`unsupported`) is refused with OPC_E_NOTSUPPORTED.
struct AsyncWriteCall {
  CompletionTarget target;
  const char16_t* initializing = nullptr;
  DWORD count = 0;
  const OPCHANDLE* handles = nullptr;
  std::vector<const VARIANT*> values;
  std::vector<bool> unsupported;
};

class AsyncCalls {
 public:
  explicit AsyncCalls(COpcGroup& group) : m_group(group) {}

  HRESULT Read(COpcTrace& trace, const AsyncReadCall& call, DWORD* id, HRESULT** errors);
  HRESULT Refresh(COpcTrace& trace, const AsyncReadCall& call, DWORD* id);
  HRESULT Write(COpcTrace& trace, const AsyncWriteCall& call, DWORD* id, HRESULT** errors);
  // Cancel (DA 1.0) succeeds for any request of this group, Cancel2 only for one still running.
  HRESULT Cancel(COpcTrace& trace, DWORD id, bool onlyRunning);

 private:
  // Under the item lock: asks the device for the item's value, activating an inactive item
  // for the read; false when that activation failed.
  bool RequestDeviceRead(COpcItem& item);
  // The trace lines of a successful list call.
  static void TraceOutcome(COpcTrace& trace, HRESULT result, bool da10, DWORD id, const HRESULT* errors, DWORD count);

  COpcGroup& m_group;
};

}  // namespace nx::opc
