/*
 * Implements the COM connection point handshake for a single callback slot. A client gets from the
 * container to the point through FindConnectionPoint or EnumConnectionPoints, then calls Advise,
 * which stores the interface it obtains from the client's object, and later Unadvise, which
 * empties the slot. The slot, m_callback, is read and written under m_lock, while the client's
 * object is queried and let go outside it. Methods that check admission do so before they test or
 * write an out pointer, so a refused call returns E_FAIL and leaves the caller's variable as it
 * was.
 */
#include "server/opc/callback_connection.h"

#include "platform/opc/opc_errors.h"
#include "server/opc/call_lines.h"
#include "server/opc/enumerators.h"
#include "server/opc/opc_trace.h"
#include "server/opc/server_module.h"
#include "server/opc/server_state.h"

namespace nx::opc {
// The owner and the titles are kept by reference, so both must outlive this object; the interface
// ID is copied. An empty onAdvise is allowed, as Advise tests it before calling.
CallbackConnection::CallbackConnection(IUnknown& owner, DWORD clientId, REFIID callbackIid,
                                       const CallbackTraceTitles& titles, std::function<void()> onAdvise)
    : m_owner(owner), m_clientId(clientId), m_iid(callbackIid), m_titles(titles), m_onAdvise(std::move(onAdvise)) {}

// The answer holds only for the moment of the call: another thread can advise or unadvise as soon
// as the lock is gone. Code that acts on it must check again under the lock, as Advise does, or
// take a reference through Get.
bool CallbackConnection::HasCallback() const {
  std::lock_guard lock(m_lock);
  return static_cast<bool>(m_callback);
}

void CallbackConnection::Clear() {
  // Declared before the guard so that it is destroyed after it: the callback's Release, which can
  // run client code, then happens with m_lock already free. Swapping these two lines would call
  // the client under the lock.
  com::ComPtr<IUnknown> released;
  std::lock_guard lock(m_lock);
  released = std::move(m_callback);
}

// The container is one of the owner's interfaces, so the owner answers for it. COM requires that a
// query for IUnknown gives the same pointer from every interface of an object.
HRESULT CallbackConnection::ContainerPart::QueryInterface(REFIID iid, void** object) {
  return m_connection.m_owner.QueryInterface(iid, object);
}
ULONG CallbackConnection::ContainerPart::AddRef() { return m_connection.m_owner.AddRef(); }
ULONG CallbackConnection::ContainerPart::Release() { return m_connection.m_owner.Release(); }

HRESULT CallbackConnection::ContainerPart::EnumConnectionPoints(IEnumConnectionPoints** points) {
  const auto& titles = m_connection.m_titles;
  COpcTrace trace(*GetServerServices());
  trace.Begin(titles.enumConnectionPoints.number, titles.enumConnectionPoints.title, m_connection.m_clientId, this);
  const COpcRequestGuard guard;
  if (Refused(guard, trace)) return E_FAIL;
  if (points == nullptr) {
    trace.Line(kInvalidPointerLine, E_POINTER);
    return E_POINTER;
  }
  *points = nullptr;
  // The list has one entry, the only point there is. The reference it holds on the point is
  // counted on the owner, through PointPart::AddRef.
  auto* made = COpcEnumConnectionPoints::Make(this, {com::ComPtr<IConnectionPoint>::Share(&m_connection.m_point)});
  if (made == nullptr) {
    trace.Line(u"Enumerator allocation failed.  Result = 0x%08X", E_OUTOFMEMORY);
    return E_OUTOFMEMORY;
  }
  // This reference goes to the caller together with the pointer, and the caller must release it.
  made->AddRef();
  *points = made;
  trace.Line(kSucceededLine, S_OK);
  trace.Line(u"[out] ConnectionPoints = %s", titles.iidName);
  return S_OK;
}

HRESULT CallbackConnection::ContainerPart::FindConnectionPoint(REFIID iid, IConnectionPoint** point) {
  const auto& titles = m_connection.m_titles;
  COpcTrace trace(*GetServerServices());
  trace.Begin(titles.findConnectionPoint.number, titles.findConnectionPoint.title, m_connection.m_clientId, this);
  // Another ID gets no [in] line, because iidName can name only the interface served here.
  if (iid == m_connection.m_iid) trace.Line(u"[in] REFIID = %s", titles.iidName);
  const COpcRequestGuard guard;
  if (Refused(guard, trace)) return E_FAIL;
  if (point == nullptr) {
    trace.Line(kInvalidPointerLine, E_POINTER);
    return E_POINTER;
  }
  *point = nullptr;
  if (iid != m_connection.m_iid) {
    trace.Line(u"Requested connection point not supported.  Result = CONNECT_E_NOCONNECTION");
    return CONNECT_E_NOCONNECTION;
  }
  *point = &m_connection.m_point;
  (*point)->AddRef();
  trace.Line(kSucceededLine, S_OK);
  trace.Line(u"[out] ConnectionPoint = %s", titles.iidName);
  return S_OK;
}

// The point has an identity of its own: it answers for IUnknown and IConnectionPoint and does not
// lead to the owner's other interfaces. A client gets back to those through
// GetConnectionPointContainer. Only the reference count is shared with the owner.
HRESULT CallbackConnection::PointPart::QueryInterface(REFIID iid, void** object) {
  if (object == nullptr) return E_INVALIDARG;
  *object = nullptr;
  if (iid != IID_IUnknown && iid != IID_IConnectionPoint) return E_NOINTERFACE;
  *object = static_cast<IConnectionPoint*>(this);
  AddRef();
  return S_OK;
}
ULONG CallbackConnection::PointPart::AddRef() { return m_connection.m_owner.AddRef(); }
ULONG CallbackConnection::PointPart::Release() { return m_connection.m_owner.Release(); }

HRESULT CallbackConnection::PointPart::GetConnectionInterface(IID* iid) {
  const auto& titles = m_connection.m_titles;
  COpcTrace trace(*GetServerServices());
  trace.Begin(titles.getConnectionInterface.number, titles.getConnectionInterface.title, m_connection.m_clientId, this);
  const COpcRequestGuard guard;
  if (Refused(guard, trace)) return E_FAIL;
  if (iid == nullptr) {
    trace.Line(kInvalidPointerLine, E_POINTER);
    return E_POINTER;
  }
  *iid = m_connection.m_iid;
  trace.Line(kSucceededLine, S_OK);
  trace.Line(u"[out] IID = %s", titles.iidName);
  return S_OK;
}

HRESULT CallbackConnection::PointPart::GetConnectionPointContainer(IConnectionPointContainer** container) {
  const auto& titles = m_connection.m_titles;
  COpcTrace trace(*GetServerServices());
  trace.Begin(titles.getConnectionPointContainer.number, titles.getConnectionPointContainer.title,
              m_connection.m_clientId, this);
  const COpcRequestGuard guard;
  if (Refused(guard, trace)) return E_FAIL;
  if (container == nullptr) {
    trace.Line(kInvalidPointerLine, E_POINTER);
    return E_POINTER;
  }
  *container = &m_connection.m_container;
  (*container)->AddRef();
  trace.Line(kSucceededLine, S_OK);
  return S_OK;
}

// Fills the slot in three steps: a first check that it is empty, the query of the client's object
// without the lock, and the store under the lock after a second check. Two calls at once can both
// pass the first check; the one that takes the lock last then gets CONNECT_E_ADVISELIMIT, and the
// reference it queried is dropped on return.
HRESULT CallbackConnection::PointPart::Advise(IUnknown* sink, DWORD* cookie) {
  const auto& titles = m_connection.m_titles;
  COpcTrace trace(*GetServerServices());
  trace.Begin(titles.advise.number, titles.advise.title, m_connection.m_clientId, this);
  const COpcRequestGuard guard;
  if (Refused(guard, trace)) return E_FAIL;
  if (sink == nullptr || cookie == nullptr) {
    trace.Line(kInvalidPointerLine, E_POINTER);
    return E_POINTER;
  }
  *cookie = 0;
  // The cookie is already 0 by now, so a caller turned away here or further down is left with a
  // value that Unadvise refuses.
  const auto limitReached = [&] {
    trace.Line(u"Connection point already established for this connection.  Result = CONNECT_E_ADVISELIMIT");
    return CONNECT_E_ADVISELIMIT;
  };
  if (m_connection.HasCallback()) return limitReached();
  trace.Line(u"Establishing client callback.");
  // The client's object is asked without a lock held: it may call back into its server.
  com::ComPtr<IUnknown> callback;
  // The query must be for exactly m_iid: Get later casts the stored pointer straight to the
  // callback type without asking again, so storing the sink itself would break that cast.
  const HRESULT queried = sink->QueryInterface(m_connection.m_iid, callback.ReceiveVoid());
  if (FAILED(queried)) {
    trace.Line(u"QueryInterface into client callback returned 0x%08X. Result = CONNECT_E_CANNOTCONNECT", queried);
    return CONNECT_E_CANNOTCONNECT;
  }
  // A client can report success and still hand back null. Stored, that would look like an empty
  // slot although Advise had succeeded.
  if (!callback) {
    trace.Line(u"Client callback is invalid.  Result = 0x%08X", E_FAIL);
    return E_FAIL;
  }
  {
    std::lock_guard lock(m_connection.m_lock);
    if (m_connection.m_callback) return limitReached();
    m_connection.m_callback = std::move(callback);
  }
  *cookie = kCookie;
  // Runs after the callback is stored and the lock released, so the function can call Get or
  // HasCallback without taking m_lock a second time.
  if (m_connection.m_onAdvise) m_connection.m_onAdvise();
  trace.Line(kSucceededLine, S_OK);
  trace.Line(u"[out] Cookie = 0x%08X", *cookie);
  return S_OK;
}

HRESULT CallbackConnection::PointPart::Unadvise(DWORD cookie) {
  const auto& titles = m_connection.m_titles;
  COpcTrace trace(*GetServerServices());
  trace.Begin(titles.unadvise.number, titles.unadvise.title, m_connection.m_clientId, this);
  trace.Line(u"[in] Cookie = 0x%08X", cookie);
  const COpcRequestGuard guard;
  if (Refused(guard, trace)) return E_FAIL;
  if (cookie != kCookie) {
    trace.Line(u"Invalid cookie.  Result = CONNECT_E_NOCONNECTION");
    return CONNECT_E_NOCONNECTION;
  }
  // This check serves the trace only. With the right cookie the call also succeeds on an empty
  // slot, where Clear finds nothing to let go.
  if (m_connection.HasCallback()) trace.Line(u"Releasing client callback.");
  m_connection.Clear();
  trace.Line(kSucceededLine, S_OK);
  return S_OK;
}

HRESULT CallbackConnection::PointPart::EnumConnections(IEnumConnections** connections) {
  const auto& titles = m_connection.m_titles;
  COpcTrace trace(*GetServerServices());
  trace.Begin(titles.enumConnections.number, titles.enumConnections.title, m_connection.m_clientId, this);
  if (connections == nullptr) {
    trace.Line(kInvalidPointerLine, E_POINTER);
    return E_POINTER;
  }
  *connections = nullptr;
  // Holds a reference of its own, so the enumerator's entry stays valid even if Unadvise empties
  // the slot in the meantime.
  com::ComPtr<IUnknown> callback = m_connection.Get<IUnknown>();
  if (!callback) {
    trace.Line(u"Client callback has not been established.  Result = CONNECT_E_NOCONNECTION");
    return CONNECT_E_NOCONNECTION;
  }
  auto* made = COpcEnumConnections::Make(nullptr, {com::ConnectionElement{std::move(callback), kCookie}});
  if (made == nullptr) {
    trace.Line(u"Enumerator allocation failed.  Result = 0x%08X", E_OUTOFMEMORY);
    return E_OUTOFMEMORY;
  }
  // The query both writes the out pointer and takes the caller's reference, so no separate AddRef
  // follows.
  const HRESULT result = made->QueryInterface(IID_IEnumConnections, reinterpret_cast<void**>(connections));
  trace.Line(SUCCEEDED(result) ? kSucceededLine : kFailedLine, result);
  return result;
}

}  // namespace nx::opc
