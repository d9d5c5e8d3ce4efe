/*
 * Hands out COpcServer objects and traces each call made on the class object. CreateInstance is
 * the main path: it checks the arguments and the server state, takes a client ID, creates the
 * object, queries it for the wanted interface and only then registers it with the module. The
 * reference count and the lock count are separate atomics, changed without a mutex.
 */
#include "server/opc/class_factory.h"

#include <new>

#include "platform/com/task_memory.h"
#include "server/opc/opc_server.h"
#include "server/opc/opc_trace.h"
#include "server/opc/server_module.h"
#include "server/opc/server_state.h"

namespace nx::opc {

namespace {

// The text of an interface ID for the trace; freed at once.
std::u16string IidText(REFIID iid) {
  LPOLESTR text = nullptr;
  StringFromIID(iid, &text);
  // The copy is made before the task memory is freed. If no text was allocated the pointer is
  // still null, which gives an empty string, and CoTaskMemFree accepts null.
  std::u16string copy = text != nullptr ? text : u"";
  CoTaskMemFree(text);
  return copy;
}

}  // namespace

HRESULT COpcClassFactory::QueryInterface(REFIID iid, void** object) {
  COpcTrace trace(*m_module.Services());
  trace.Begin(74, u"IClassFactory::QueryInterface ()", 0, this);
  trace.Line(u"[in] iid = %s", IidText(iid).c_str());
  trace.Line(u"[in] ppInterface = %08X", PointerValue(object));
  if (object == nullptr) {
    trace.Line(u"Invalid arguments detected.  Result = 0x%08X", E_INVALIDARG);
    return E_INVALIDARG;
  }
  *object = nullptr;
  if (iid != IID_IUnknown && iid != IID_IClassFactory) {
    trace.Line(u"Function failed.  Result = 0x%08X.", E_NOINTERFACE);
    return E_NOINTERFACE;
  }
  trace.Line(iid == IID_IUnknown ? u"Client requested IUnknown." : u"Client requested IClassFactory.");
  *object = static_cast<IClassFactory*>(this);
  AddRef();
  trace.Line(u"Function succeeded.  Result = 0x%08X.", S_OK);
  trace.Line(u"[out] *ppInterface = 0x%08X", PointerValue(*object));
  return S_OK;
}

ULONG COpcClassFactory::AddRef() {
  // Keeps the value this very increment produced; reading m_references again for the trace could
  // show another thread's change.
  const LONG count = ++m_references;
  COpcTrace trace(*m_module.Services());
  trace.Begin(75, u"IClassFactory::AddRef ()", 0, this);
  trace.Line(u"Function succeeded.  Result = 0x%08X", count);
  trace.Line(u"Current reference count = %d", count);
  return static_cast<ULONG>(count);
}

ULONG COpcClassFactory::Release() {
  const LONG count = --m_references;
  COpcTrace trace(*m_module.Services());
  trace.Begin(76, u"IClassFactory::Release ()", 0, this);
  trace.Line(u"Function succeeded.  Result = 0x%08X", count);
  trace.Line(u"Current reference count = %d", count);
  return static_cast<ULONG>(count);
}

HRESULT COpcClassFactory::CreateInstance(IUnknown* outer, REFIID iid, void** object) {
  COpcTrace trace(*m_module.Services());
  trace.Begin(77, u"IClassFactory::CreateInstance ()", 0, this);
  trace.Line(u"[in] pUnkOuter = %08X", PointerValue(outer));
  trace.Line(u"[in] iid = %s", IidText(iid).c_str());
  trace.Line(u"[in] ppvObject = %08X", PointerValue(object));
  // Tested before the out pointer, so a call that asks for aggregation returns without writing to
  // it.
  if (outer != nullptr) {
    trace.Line(u"Aggregation is not supported.  Result = 0x%08X", CLASS_E_NOAGGREGATION);
    return CLASS_E_NOAGGREGATION;
  }
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  if (GetServerState() != OPC_STATUS_RUNNING) {
    trace.Line(u"The server is currently rejecting all requests.  Result = 0x%08X", E_FAIL);
    return E_FAIL;
  }
  // Taken before the allocation, so an attempt that fails further down still uses up an ID.
  const DWORD clientId = m_module.NextClientId();
  auto* server = new (std::nothrow) COpcServer(m_module, clientId);
  if (server == nullptr) {
    trace.Line(u"Failed to created new server instance.  Result = 0x%08X", E_OUTOFMEMORY);
    return E_OUTOFMEMORY;
  }
  trace.Line(u"Created new server instance.  Assigning diagnostics ClientID = %08X", clientId);
  // On success this query takes the client's reference. On failure no client holds the object, so
  // it is deleted directly instead of through Release.
  const HRESULT result = server->QueryInterface(iid, object);
  if (FAILED(result)) {
    delete server;
    trace.Line(u"Requested interface is not supported.  Result = 0x%08X", result);
    return result;
  }
  // Registered only after the query succeeded, so the module is never given a server that is
  // deleted above.
  m_module.AddServer(server);
  trace.Line(u"Function succeeded.  Result = 0x%08X.", result);
  trace.Line(u"[out] *ppvObject = 0x%08X", PointerValue(*object));
  return result;
}

HRESULT COpcClassFactory::LockServer(BOOL lock) {
  COpcTrace trace(*m_module.Services());
  trace.Begin(78, u"IClassFactory::Lock ()", 0, this);
  trace.Line(u"[in] bLock = %s", TrueFalse(lock != FALSE));
  if (lock != FALSE) {
    ++m_locks;
  } else {
    // Lowers the count without letting it pass below 0. When the exchange fails, it reloads count
    // and the zero test runs again: with a count of 1 and two unlocks at once, one sets it to 0
    // and the other then sees 0 and returns E_UNEXPECTED. A plain decrement after the test could
    // reach -1.
    LONG count = m_locks;
    do {
      if (count == 0) {
        trace.Line(u"Failed to unlock an already unlocked server.  Result = 0x%08X", E_UNEXPECTED);
        return E_UNEXPECTED;
      }
    } while (!m_locks.compare_exchange_weak(count, count - 1));
  }
  trace.Line(u"Function succeeded.  Result = 0x%08X", S_OK);
  // Read afresh, so it can already include a lock or unlock made by another thread.
  trace.Line(u"Lock count = %d.", m_locks.load());
  return S_OK;
}

}  // namespace nx::opc
