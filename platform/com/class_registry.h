// Class objects and activation: the process-wide table of registered class objects, and the
// calls that create objects from it by CLSID or ProgID.
//
// A class object (normally an IClassFactory) is registered for the server contexts it serves.
// An activation picks the first context that both the request and a registration allow, in
// the order in-process server, local server, remote server; the newest registration wins. An
// in-process activation hands out the object's own interfaces. A local or remote activation
// hands out proxies (disconnect.h), as a client in another process would hold them.
// A request that names another machine fails with HRESULT_FROM_WIN32(RPC_S_SERVER_UNAVAILABLE):
// this COM reaches no other computer.
//
// ProgIDs and class details are read from the registry store (HKEY_CLASSES_ROOT\<ProgID>\CLSID
// and HKEY_CLASSES_ROOT\CLSID\{...}\ProgID), where servers register themselves.
//
// The standard component categories manager (CLSID_StdComponentCategoriesMgr, categories.h) is
// always registered as an in-process server.
#pragma once

#include <string_view>

#include "platform/com/guid.h"
#include "platform/com/unknown.h"

// {00000001-0000-0000-C000-000000000046}
inline constexpr IID IID_IClassFactory{0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

struct IClassFactory : IUnknown {
  virtual HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) = 0;
  virtual HRESULT LockServer(BOOL lock) = 0;

 protected:
  ~IClassFactory() = default;
};
using LPCLASSFACTORY = IClassFactory*;

inline constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
inline constexpr DWORD CLSCTX_INPROC_HANDLER = 0x2;
inline constexpr DWORD CLSCTX_LOCAL_SERVER = 0x4;
inline constexpr DWORD CLSCTX_REMOTE_SERVER = 0x10;
inline constexpr DWORD CLSCTX_SERVER = CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER;
inline constexpr DWORD CLSCTX_ALL = CLSCTX_SERVER | CLSCTX_INPROC_HANDLER;

inline constexpr DWORD REGCLS_SINGLEUSE = 0;
inline constexpr DWORD REGCLS_MULTIPLEUSE = 1;
inline constexpr DWORD REGCLS_MULTI_SEPARATE = 2;

// Named in COSERVERINFO; not provided here.
struct COAUTHINFO;

struct COSERVERINFO {
  DWORD dwReserved1;
  LPWSTR pwszName;
  COAUTHINFO* pAuthInfo;
  DWORD dwReserved2;
};

struct MULTI_QI {
  const IID* pIID;
  IUnknown* pItf;
  HRESULT hr;
};

// Registers a class object (it gets a reference) for the contexts in `clsContext`; *cookie
// (never 0) names the registration. Every registration is used as REGCLS_MULTIPLEUSE.
// CO_E_NOTINITIALIZED when the calling thread may not use COM (apartment.h).
HRESULT CoRegisterClassObject(REFCLSID clsid, LPUNKNOWN classObject, DWORD clsContext, DWORD flags, DWORD* cookie);
// Withdraws a registration and releases its class object; CO_E_OBJNOTREG for an unknown cookie.
HRESULT CoRevokeClassObject(DWORD cookie);

// The class object itself, as interface `iid`.
HRESULT CoGetClassObject(REFCLSID clsid, DWORD clsContext, COSERVERINFO* serverInfo, REFIID iid, LPVOID* object);

// Creates one object and asks it for every interface in `results`: each entry gets its own
// interface and result. S_OK when all came, CO_S_NOTALLINTERFACES when some did, and
// E_NOINTERFACE when none did; when the object cannot be made at all, every entry and the call
// carry that failure (REGDB_E_CLASSNOTREG for a class without a usable registration,
// CLASS_E_NOAGGREGATION for an outer object across the boundary).
HRESULT CoCreateInstanceEx(REFCLSID clsid, IUnknown* outer, DWORD clsContext, COSERVERINFO* serverInfo, DWORD count,
                           MULTI_QI* results);
HRESULT CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD clsContext, REFIID iid, LPVOID* object);

namespace nx::com {

// For tests: one other computer. While the object lives, an activation that names `machine`
// (in any case, leading backslashes ignored) and allows CLSCTX_REMOTE_SERVER is served by the
// class objects registered here for it, behind the boundary as a remote server's objects are;
// a request that names it without the remote context fails as one for any other computer.
// One at a time.
class ScopedRemoteMachine {
 public:
  explicit ScopedRemoteMachine(std::u16string_view machine);
  ~ScopedRemoteMachine();
  ScopedRemoteMachine(const ScopedRemoteMachine&) = delete;
  ScopedRemoteMachine& operator=(const ScopedRemoteMachine&) = delete;

  // The class object (it gets a reference) serves `clsid` on that computer.
  void Register(REFCLSID clsid, IUnknown* classObject);
};

}  // namespace nx::com

// The CLSID a ProgID is registered for; CO_E_CLASSSTRING when it has none.
HRESULT CLSIDFromProgID(LPCOLESTR progId, LPCLSID clsid);
// The ProgID registered for a class, in task memory; REGDB_E_CLASSNOTREG when it has none.
HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* progId);
