// The boundary between an out-of-process style server object and its clients.
//
// An object activated as a local or remote server (class_registry.h) reaches its client
// through proxies, as it would across processes: the client holds proxy objects, one per
// interface, that forward each call to the object. All proxies of one object identity share
// one proxy manager, which counts the client's references and holds one reference on the
// object per proxied interface. Interfaces that a call hands back (an out-parameter such as
// the group of IOPCServer::AddGroup, an enumerator's elements) are put behind the boundary too,
// so the client never holds a raw pointer to a server object.
//
// CoDisconnectObject cuts an object off: its proxy manager drops the references it held (which
// usually destroys the object), and every later call through the client's proxies answers
// RPC_E_DISCONNECTED; the proxies themselves live until the client releases them. A call that
// is running when the object is disconnected completes; the references go when the last
// running call returns.
//
// Each proxied interface needs a proxy class: `InterfaceProxy<I>` supplies IUnknown and the
// forwarding, and `RegisterInterfaceProxy` makes it known by IID. An interface without a
// registered proxy cannot cross the boundary (E_NOINTERFACE).
#pragma once

#include <memory>
#include <utility>

#include "platform/com/guid.h"
#include "platform/com/unknown.h"

// Cuts the object off from its clients (see above). S_OK, also for an object that has no
// clients behind the boundary; E_INVALIDARG for null.
HRESULT CoDisconnectObject(LPUNKNOWN object, DWORD reserved);

namespace nx::com {

class ProxyManager;

// What the proxy manager knows of one interface proxy.
class ProxyBase {
 public:
  virtual ~ProxyBase() = default;
  // The proxy as the interface it stands for.
  virtual void* Interface() = 0;
  // The object's interface that the proxy calls.
  virtual IUnknown* Target() = 0;
};

// Makes the proxy of one interface for `target` (the object's pointer for that interface).
using ProxyMaker = std::unique_ptr<ProxyBase> (*)(ProxyManager& manager, void* target);

// Makes `make` the maker of proxies for `iid` (usually MakeProxy<P> for a class P derived from
// InterfaceProxy); a later registration for the same IID replaces an earlier one.
void RegisterInterfaceProxy(REFIID iid, ProxyMaker make);

template <typename P>
std::unique_ptr<ProxyBase> MakeProxy(ProxyManager& manager, void* target) {
  return std::make_unique<P>(manager, static_cast<typename P::Proxied*>(target));
}

// Puts the interface in *object (of type `iid`, holding one reference that this call takes
// over) behind the boundary: *object becomes the client's proxy. A pointer that already is a
// proxy stays as it is. On failure the reference is released and *object is null.
HRESULT ExportInterface(REFIID iid, void** object);

// ExportInterface for a typed slot.
template <typename T>
HRESULT Export(REFIID iid, T*& slot) {
  void* raw = slot;
  const HRESULT result = ExportInterface(iid, &raw);
  slot = static_cast<T*>(raw);
  return result;
}

// Admits one call to the object of a proxy manager while the object is connected.
class CallAdmission {
 public:
  explicit CallAdmission(ProxyManager& manager);
  ~CallAdmission();
  CallAdmission(const CallAdmission&) = delete;
  CallAdmission& operator=(const CallAdmission&) = delete;
  explicit operator bool() const { return m_admitted; }

 private:
  ProxyManager& m_manager;
  bool m_admitted;
};

// The shared reference count and interface lookup of all proxies of one object.
ULONG ProxyAddRef(ProxyManager& manager);
ULONG ProxyRelease(ProxyManager& manager);
HRESULT ProxyQueryInterface(ProxyManager& manager, REFIID iid, void** object);

// The client's side of one interface. Proxy classes derive from it and implement each method
// with Forward (or ForwardReturning where the method hands back an interface).
template <typename I>
class InterfaceProxy : public I, public ProxyBase {
 public:
  using Proxied = I;

  InterfaceProxy(ProxyManager& manager, I* target) : m_manager(manager), m_target(target) {}

  void* Interface() override { return static_cast<I*>(this); }
  IUnknown* Target() override { return m_target; }

  HRESULT QueryInterface(REFIID iid, void** object) override { return ProxyQueryInterface(m_manager, iid, object); }
  ULONG AddRef() override { return ProxyAddRef(m_manager); }
  ULONG Release() override { return ProxyRelease(m_manager); }

 protected:
  // Calls the object's method with the arguments, or answers RPC_E_DISCONNECTED.
  template <typename Method, typename... Args>
  HRESULT Forward(Method method, Args&&... args) {
    CallAdmission call(m_manager);
    if (!call) return RPC_E_DISCONNECTED;
    return (m_target->*method)(std::forward<Args>(args)...);
  }

  // As Forward, for a method that hands back an interface of type `iid` through `out`: a
  // successful result is put behind the boundary before the client sees it.
  template <typename T, typename Method, typename... Args>
  HRESULT ForwardReturning(REFIID iid, T** out, Method method, Args&&... args) {
    const HRESULT result = Forward(method, std::forward<Args>(args)...);
    if (FAILED(result) || out == nullptr || *out == nullptr) return result;
    const HRESULT exported = Export(iid, *out);
    return FAILED(exported) ? exported : result;
  }

  // Puts the first `count` elements of an array of interfaces that a call handed back behind
  // the boundary; an element that cannot cross becomes null.
  template <typename T>
  static void ExportElements(REFIID iid, T** elements, ULONG count) {
    for (ULONG i = 0; i < count; ++i) {
      if (elements[i] != nullptr) Export(iid, elements[i]);
    }
  }

 private:
  ProxyManager& m_manager;
  I* const m_target;
};

}  // namespace nx::com
