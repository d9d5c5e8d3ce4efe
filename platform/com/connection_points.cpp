/*
 * Keeps the sinks advised on an object and lets clients find, advise, unadvise and list them. A
 * client goes from the container to the point for its callback interface, where Advise stores the
 * sink under a cookie that Unadvise later looks up. The connection list and last cookie are
 * guarded by the point's mutex, while sinks are queried and released outside it. Both enumerations
 * walk snapshots.
 */
#include "platform/com/connection_points.h"

#include <algorithm>

namespace nx::com {

ConnectionPoint::ConnectionPoint(IUnknown& owner, IConnectionPointContainer& container, REFIID sinkIid, ULONG maxSinks)
    : m_owner(owner), m_container(container), m_sinkIid(sinkIid), m_maxSinks(maxSinks) {}

ConnectionPoint::~ConnectionPoint() { UnadviseAll(); }

HRESULT ConnectionPoint::QueryInterface(REFIID iid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  if (iid != IID_IUnknown && iid != IID_IConnectionPoint) return E_NOINTERFACE;
  *object = static_cast<IConnectionPoint*>(this);
  AddRef();
  return S_OK;
}

HRESULT ConnectionPoint::GetConnectionInterface(IID* iid) {
  if (iid == nullptr) return E_POINTER;
  *iid = m_sinkIid;
  return S_OK;
}

HRESULT ConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** container) {
  if (container == nullptr) return E_POINTER;
  m_container.AddRef();
  *container = &m_container;
  return S_OK;
}

HRESULT ConnectionPoint::Advise(IUnknown* sink, DWORD* cookie) {
  if (sink == nullptr || cookie == nullptr) return E_POINTER;
  *cookie = 0;
  {
    std::lock_guard lock(m_mutex);
    // A full point refuses early, before the client's code is called.
    if (m_maxSinks != 0 && m_connections.size() >= m_maxSinks) return CONNECT_E_ADVISELIMIT;
  }
  // The sink is asked outside the lock: it is the client's code.
  ComPtr<IUnknown> advised;
  if (FAILED(sink->QueryInterface(m_sinkIid, advised.ReceiveVoid())) || !advised) return CONNECT_E_CANNOTCONNECT;
  std::lock_guard lock(m_mutex);
  // Another thread may have advised while the lock was free. With a limit of 1, two callers can
  // both pass the first check; the later one is refused here.
  if (m_maxSinks != 0 && m_connections.size() >= m_maxSinks) return CONNECT_E_ADVISELIMIT;
  // The counter can wrap: after 0xFFFFFFFF it becomes 0, which is skipped, and 1 is skipped too if
  // that cookie is still advised, giving 2.
  do {
    ++m_lastCookie;
  } while (m_lastCookie == 0 || std::any_of(m_connections.begin(), m_connections.end(),
                                            [&](const ConnectionElement& c) { return c.cookie == m_lastCookie; }));
  m_connections.push_back(ConnectionElement{std::move(advised), m_lastCookie});
  *cookie = m_lastCookie;
  return S_OK;
}

HRESULT ConnectionPoint::Unadvise(DWORD cookie) {
  ComPtr<IUnknown> released;
  {
    std::lock_guard lock(m_mutex);
    const auto found = std::find_if(m_connections.begin(), m_connections.end(),
                                    [&](const ConnectionElement& c) { return c.cookie == cookie; });
    if (found == m_connections.end()) return CONNECT_E_NOCONNECTION;
    released = std::move(found->sink);
    m_connections.erase(found);
  }
  return S_OK;  // the sink is released here, outside the lock
}

HRESULT ConnectionPoint::EnumConnections(IEnumConnections** connections) {
  if (connections == nullptr) return E_POINTER;
  *connections = nullptr;
  std::vector<ConnectionElement> snapshot;
  try {
    std::lock_guard lock(m_mutex);
    // The copy takes a reference on each sink, so a later Unadvise cannot destroy one the
    // enumerator holds.
    snapshot = m_connections;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  return Enumerator<ConnectionElements>::Create(this, std::move(snapshot), connections);
}

void ConnectionPoint::UnadviseAll() {
  // Declared outside the locked block, so the swapped-out sinks are released after the mutex is
  // free.
  std::vector<ConnectionElement> released;
  {
    std::lock_guard lock(m_mutex);
    released.swap(m_connections);
  }
}

HRESULT ConnectionPointContainer::EnumConnectionPoints(IEnumConnectionPoints** points) {
  if (points == nullptr) return E_POINTER;
  *points = nullptr;
  try {
    std::vector<ComPtr<IConnectionPoint>> snapshot;
    for (ConnectionPoint* point : m_points) snapshot.push_back(ComPtr<IConnectionPoint>::Share(point));
    return Enumerator<ConnectionPointElements>::Create(this, std::move(snapshot), points);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

HRESULT ConnectionPointContainer::FindConnectionPoint(REFIID iid, IConnectionPoint** point) {
  if (point == nullptr) return E_POINTER;
  *point = nullptr;
  // The list is read without a lock, so points must not be added at the same time.
  for (ConnectionPoint* candidate : m_points) {
    if (candidate->SinkIid() == iid) {
      candidate->AddRef();
      *point = candidate;
      return S_OK;
    }
  }
  return CONNECT_E_NOCONNECTION;
}

}  // namespace nx::com
