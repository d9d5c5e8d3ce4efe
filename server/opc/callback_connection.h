// The connection point container of a server or group object with its one connection point,
// through which a client hands in one callback (IOPCShutdown of a server, IOPCDataCallback of
// a group). Both parts count their references on their owner. The callback is kept under a
// lock; whoever calls it takes its own reference first, so an Unadvise during a call never
// frees the callback in use.
#pragma once

#include <functional>
#include <mutex>

#include "platform/com/com_ptr.h"
#include "platform/com/connection_points.h"
#include "platform/sync/ordered_mutex.h"

namespace nx::opc {

// The trace events and titles of one owner's container and point methods.
struct CallbackTraceTitles {
  struct Event {
    int number;
    const char16_t* title;
  };
  Event enumConnectionPoints, findConnectionPoint, advise, enumConnections, getConnectionInterface,
      getConnectionPointContainer, unadvise;
  const char16_t* iidName;  // "IID_IOPCShutdown"
};

class CallbackConnection final {
 public:
  // `onAdvise` runs after each successful Advise.
  CallbackConnection(IUnknown& owner, DWORD clientId, REFIID callbackIid, const CallbackTraceTitles& titles,
                     std::function<void()> onAdvise = {});
  CallbackConnection(const CallbackConnection&) = delete;
  CallbackConnection& operator=(const CallbackConnection&) = delete;

  IConnectionPointContainer* Container() { return &m_container; }
  // The advised callback with a reference of the caller's, or null.
  template <typename Callback>
  com::ComPtr<Callback> Get() const {
    std::lock_guard lock(m_lock);
    return com::ComPtr<Callback>::Share(static_cast<Callback*>(m_callback.Get()));
  }
  bool HasCallback() const;
  // Lets the callback go.
  void Clear();

 private:
  class ContainerPart final : public IConnectionPointContainer {
   public:
    explicit ContainerPart(CallbackConnection& connection) : m_connection(connection) {}
    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) override;
    HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** point) override;

   private:
    CallbackConnection& m_connection;
  };

  class PointPart final : public IConnectionPoint {
   public:
    explicit PointPart(CallbackConnection& connection) : m_connection(connection) {}
    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetConnectionInterface(IID* iid) override;
    HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) override;
    HRESULT Advise(IUnknown* sink, DWORD* cookie) override;
    HRESULT Unadvise(DWORD cookie) override;
    HRESULT EnumConnections(IEnumConnections** connections) override;

   private:
    CallbackConnection& m_connection;
  };

  // The one cookie a point hands out: each point holds at most one callback.
  static constexpr DWORD kCookie = 1;

  IUnknown& m_owner;
  const DWORD m_clientId;
  const IID m_iid;
  const CallbackTraceTitles& m_titles;
  const std::function<void()> m_onAdvise;
  ContainerPart m_container{*this};
  PointPart m_point{*this};
  mutable nx::sync::OrderedMutex m_lock{nx::sync::LockLevel::kServerState};
  com::ComPtr<IUnknown> m_callback;
};

}  // namespace nx::opc
