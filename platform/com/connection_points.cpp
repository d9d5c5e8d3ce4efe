#include "platform/com/connection_points.h"

#include <algorithm>

namespace nx::com {

ConnectionPoint::ConnectionPoint(IUnknown& owner, IConnectionPointContainer& container, REFIID sinkIid, ULONG maxSinks)
    : owner_(owner), container_(container), sinkIid_(sinkIid), maxSinks_(maxSinks) {}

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
  *iid = sinkIid_;
  return S_OK;
}

HRESULT ConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** container) {
  if (container == nullptr) return E_POINTER;
  container_.AddRef();
  *container = &container_;
  return S_OK;
}

HRESULT ConnectionPoint::Advise(IUnknown* sink, DWORD* cookie) {
  if (sink == nullptr || cookie == nullptr) return E_POINTER;
  *cookie = 0;
  {
    std::lock_guard lock(mutex_);
    if (maxSinks_ != 0 && connections_.size() >= maxSinks_) return CONNECT_E_ADVISELIMIT;
  }
  // The sink is asked outside the lock: it is the client's code.
  ComPtr<IUnknown> advised;
  if (FAILED(sink->QueryInterface(sinkIid_, advised.ReceiveVoid())) || !advised) return CONNECT_E_CANNOTCONNECT;
  std::lock_guard lock(mutex_);
  if (maxSinks_ != 0 && connections_.size() >= maxSinks_) return CONNECT_E_ADVISELIMIT;
  do {
    ++lastCookie_;
  } while (lastCookie_ == 0 || std::any_of(connections_.begin(), connections_.end(),
                                           [&](const ConnectionElement& c) { return c.cookie == lastCookie_; }));
  connections_.push_back(ConnectionElement{std::move(advised), lastCookie_});
  *cookie = lastCookie_;
  return S_OK;
}

HRESULT ConnectionPoint::Unadvise(DWORD cookie) {
  ComPtr<IUnknown> released;
  {
    std::lock_guard lock(mutex_);
    const auto found = std::find_if(connections_.begin(), connections_.end(),
                                    [&](const ConnectionElement& c) { return c.cookie == cookie; });
    if (found == connections_.end()) return CONNECT_E_NOCONNECTION;
    released = std::move(found->sink);
    connections_.erase(found);
  }
  return S_OK;  // the sink is released here, outside the lock
}

HRESULT ConnectionPoint::EnumConnections(IEnumConnections** connections) {
  if (connections == nullptr) return E_POINTER;
  *connections = nullptr;
  std::vector<ConnectionElement> snapshot;
  try {
    std::lock_guard lock(mutex_);
    snapshot = connections_;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  return Enumerator<ConnectionElements>::Create(this, std::move(snapshot), connections);
}

void ConnectionPoint::UnadviseAll() {
  std::vector<ConnectionElement> released;
  {
    std::lock_guard lock(mutex_);
    released.swap(connections_);
  }
}

HRESULT ConnectionPointContainer::EnumConnectionPoints(IEnumConnectionPoints** points) {
  if (points == nullptr) return E_POINTER;
  *points = nullptr;
  try {
    std::vector<ComPtr<IConnectionPoint>> snapshot;
    for (ConnectionPoint* point : points_) snapshot.push_back(ComPtr<IConnectionPoint>::Share(point));
    return Enumerator<ConnectionPointElements>::Create(this, std::move(snapshot), points);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

HRESULT ConnectionPointContainer::FindConnectionPoint(REFIID iid, IConnectionPoint** point) {
  if (point == nullptr) return E_POINTER;
  *point = nullptr;
  for (ConnectionPoint* candidate : points_) {
    if (candidate->SinkIid() == iid) {
      candidate->AddRef();
      *point = candidate;
      return S_OK;
    }
  }
  return CONNECT_E_NOCONNECTION;
}

}  // namespace nx::com
