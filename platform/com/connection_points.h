// Connection points: how a client hands an object its callback (sink). The object's container
// (IConnectionPointContainer) names one connection point per callback interface; the client
// advises its sink there and gets a cookie to unadvise it with.
//
// `ConnectionPoint` and `ConnectionPointContainer` are ready-made parts for objects that fire
// events to their sinks: both live inside their owner object and share its reference count.
#pragma once

#include <mutex>
#include <vector>

#include "platform/com/com_ptr.h"
#include "platform/com/enumerators.h"
#include "platform/com/guid.h"
#include "platform/com/unknown.h"
#include "platform/sync/ordered_mutex.h"

// {B196B284-BAB4-101A-B69C-00AA00341D07}
inline constexpr IID IID_IConnectionPointContainer{
    0xB196B284, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
// {B196B285-BAB4-101A-B69C-00AA00341D07}
inline constexpr IID IID_IEnumConnectionPoints{
    0xB196B285, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
// {B196B286-BAB4-101A-B69C-00AA00341D07}
inline constexpr IID IID_IConnectionPoint{0xB196B286, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
// {B196B287-BAB4-101A-B69C-00AA00341D07}
inline constexpr IID IID_IEnumConnections{0xB196B287, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};

struct CONNECTDATA {
  IUnknown* pUnk;
  DWORD dwCookie;
};
using LPCONNECTDATA = CONNECTDATA*;

struct IConnectionPoint;
struct IConnectionPointContainer;

struct IEnumConnections : IUnknown {
  virtual HRESULT Next(ULONG celt, CONNECTDATA* rgelt, ULONG* fetched) = 0;
  virtual HRESULT Skip(ULONG celt) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumConnections** copy) = 0;

 protected:
  ~IEnumConnections() = default;
};

struct IEnumConnectionPoints : IUnknown {
  virtual HRESULT Next(ULONG celt, IConnectionPoint** rgelt, ULONG* fetched) = 0;
  virtual HRESULT Skip(ULONG celt) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumConnectionPoints** copy) = 0;

 protected:
  ~IEnumConnectionPoints() = default;
};

struct IConnectionPoint : IUnknown {
  virtual HRESULT GetConnectionInterface(IID* iid) = 0;
  virtual HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) = 0;
  virtual HRESULT Advise(IUnknown* sink, DWORD* cookie) = 0;
  virtual HRESULT Unadvise(DWORD cookie) = 0;
  virtual HRESULT EnumConnections(IEnumConnections** connections) = 0;

 protected:
  ~IConnectionPoint() = default;
};
using LPCONNECTIONPOINT = IConnectionPoint*;

struct IConnectionPointContainer : IUnknown {
  virtual HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) = 0;
  virtual HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** point) = 0;

 protected:
  ~IConnectionPointContainer() = default;
};
using LPCONNECTIONPOINTCONTAINER = IConnectionPointContainer*;

namespace nx::com {

// A connection kept as its sink (with a reference) and cookie. Next leaves the first slot as
// it is.
struct ConnectionElement {
  ComPtr<IUnknown> sink;
  DWORD cookie = 0;
};
struct ConnectionElements {
  using Interface = IEnumConnections;
  using Element = CONNECTDATA;
  using Stored = ConnectionElement;
  static constexpr const IID& kIid = IID_IEnumConnections;
  static void Clear(Element&) {}
  static void HandOut(const Stored& kept, Element& slot) {
    slot.pUnk = ComPtr<IUnknown>(kept.sink).Detach();
    slot.dwCookie = kept.cookie;
  }
};
using ConnectionPointElements = ObjectElements<IEnumConnectionPoints, IConnectionPoint, IID_IEnumConnectionPoints>;

// One connection point for sinks of one interface. Cookies count up from 1 and are never 0.
class ConnectionPoint final : public IConnectionPoint {
 public:
  // `owner` is the object the point belongs to: AddRef and Release go to it. `maxSinks` of 0
  // means no limit; beyond the limit Advise gives CONNECT_E_ADVISELIMIT.
  ConnectionPoint(IUnknown& owner, IConnectionPointContainer& container, REFIID sinkIid, ULONG maxSinks = 0);
  ~ConnectionPoint();
  ConnectionPoint(const ConnectionPoint&) = delete;
  ConnectionPoint& operator=(const ConnectionPoint&) = delete;

  // IUnknown and IConnectionPoint answer with the point itself.
  HRESULT QueryInterface(REFIID iid, void** object) override;
  ULONG AddRef() override { return m_owner.AddRef(); }
  ULONG Release() override { return m_owner.Release(); }

  HRESULT GetConnectionInterface(IID* iid) override;
  HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) override;
  // The sink is asked for the point's interface; a sink without it gives
  // CONNECT_E_CANNOTCONNECT.
  HRESULT Advise(IUnknown* sink, DWORD* cookie) override;
  // CONNECT_E_NOCONNECTION for a cookie that is not advised.
  HRESULT Unadvise(DWORD cookie) override;
  HRESULT EnumConnections(IEnumConnections** connections) override;

  const IID& SinkIid() const { return m_sinkIid; }

  // The advised sinks, each with a reference of its own, for calling them without a lock held.
  // `Sink` is the point's interface.
  template <typename Sink>
  std::vector<ComPtr<Sink>> Sinks() const {
    std::vector<ComPtr<Sink>> sinks;
    std::lock_guard lock(m_mutex);
    sinks.reserve(m_connections.size());
    for (const auto& connection : m_connections)
      sinks.push_back(ComPtr<Sink>::Share(static_cast<Sink*>(connection.sink.Get())));
    return sinks;
  }

  // Releases every sink.
  void UnadviseAll();

 private:
  IUnknown& m_owner;
  IConnectionPointContainer& m_container;
  const IID m_sinkIid;
  const ULONG m_maxSinks;
  mutable nx::sync::OrderedMutex m_mutex{nx::sync::LockLevel::kPlatformObject};
  std::vector<ConnectionElement> m_connections;
  DWORD m_lastCookie = 0;
};

// The container part of an object: answers for the points added to it. QueryInterface, AddRef
// and Release are the owner's.
class ConnectionPointContainer final : public IConnectionPointContainer {
 public:
  explicit ConnectionPointContainer(IUnknown& owner) : m_owner(owner) {}
  ConnectionPointContainer(const ConnectionPointContainer&) = delete;
  ConnectionPointContainer& operator=(const ConnectionPointContainer&) = delete;

  // The point must live as long as the container.
  void Add(ConnectionPoint& point) { m_points.push_back(&point); }

  HRESULT QueryInterface(REFIID iid, void** object) override { return m_owner.QueryInterface(iid, object); }
  ULONG AddRef() override { return m_owner.AddRef(); }
  ULONG Release() override { return m_owner.Release(); }

  HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) override;
  // E_POINTER for a null result, CONNECT_E_NOCONNECTION for an interface without a point.
  HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** point) override;

 private:
  IUnknown& m_owner;
  std::vector<ConnectionPoint*> m_points;
};

}  // namespace nx::com
