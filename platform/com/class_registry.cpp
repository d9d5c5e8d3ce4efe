/*
 * Keeps the process's table of class objects and creates COM objects from it.
 * CoRegisterClassObject and CoRevokeClassObject edit the table, FindClassObject picks an entry by
 * class, context and machine, and CoGetClassObject and CoCreateInstanceEx then call the chosen
 * class object. One mutex guards the table, and calls into registered class objects are made after
 * it is released. Objects found through a local or remote context pass through an export step
 * before the caller gets them. The ProgID functions use the registry instead of the table.
 */
#include "platform/com/class_registry.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/com/apartment.h"
#include "platform/com/categories.h"
#include "platform/com/com_ptr.h"
#include "platform/com/disconnect.h"
#include "platform/com/task_memory.h"
#include "platform/net/host_names.h"
#include "platform/registry/registry.h"
#include "platform/registry/registry_read.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/text/compare.h"
#include "platform/text/utf.h"

namespace {

using nx::com::ComPtr;

// The class object is held through a shared owner, so that an activation takes it from the
// table without counting a reference under the table's lock: a class object may be a proxy,
// whose reference counting takes locks of its own.
using HeldClassObject = std::shared_ptr<const ComPtr<IUnknown>>;

struct Registration {
  // 0 marks an entry that cannot be revoked by cookie: the built-in categories manager and the
  // classes of the remote machine.
  DWORD cookie;
  CLSID clsid;
  HeldClassObject classObject;
  DWORD contexts;
};

HeldClassObject Hold(IUnknown* classObject) {
  return std::make_shared<const ComPtr<IUnknown>>(ComPtr<IUnknown>::Share(classObject));
}

struct ClassTable {
  nx::sync::OrderedMutex mutex{nx::sync::LockLevel::kPlatformState};
  std::vector<Registration> registrations;  // oldest first
  DWORD lastCookie = 0;
  // A test's other computer and the classes it serves.
  std::u16string remoteMachine;
  std::vector<Registration> remoteRegistrations;
};

ClassTable& Classes() {
  // Allocated and never deleted, so the table stays usable while other static objects are
  // destroyed, and no class object is released at process exit.
  static auto& table = *[] {
    auto* created = new ClassTable;
    created->registrations.push_back(
        Registration{0, CLSID_StdComponentCategoriesMgr, Hold(nx::com::CategoriesClassObject()), CLSCTX_INPROC_SERVER});
    return created;
  }();
  return table;
}

std::u16string_view MachineName(const COSERVERINFO* serverInfo) {
  // The view points into the caller's COSERVERINFO and is valid only as long as that is. Leading
  // backslashes are dropped, so "\\PLANT1" and "PLANT1" name the same machine.
  std::u16string_view name = serverInfo != nullptr && serverInfo->pwszName != nullptr ? serverInfo->pwszName : u"";
  while (!name.empty() && name.front() == u'\\') name.remove_prefix(1);
  return name;
}

bool IsThisMachine(const COSERVERINFO* serverInfo) {
  if (serverInfo == nullptr || serverInfo->pwszName == nullptr) return true;
  const std::u16string_view name = MachineName(serverInfo);
  // A name made only of backslashes is empty by now and also means this machine.
  if (name.empty() || nx::text::CompareNoCase(name, u"localhost") == 0 || name == u"127.0.0.1") return true;
  std::string host;
  // If the host name cannot be obtained, the name given is treated as another machine's.
  return nx::net::LocalHostName(host) == 0 && nx::text::CompareNoCase(name, nx::text::Utf8ToUtf16(host)) == 0;
}

// The class object serving the request, and whether the objects it makes sit behind the
// boundary (local or remote activation) rather than being handed out directly.
struct Activation {
  HeldClassObject classObject;
  bool behindBoundary = false;
};

HRESULT FindClassObject(REFCLSID clsid, DWORD clsContext, const COSERVERINFO* serverInfo, Activation& found) {
  // Tested before the machine and the class, so a thread that may not use COM gets this result
  // whatever it asks for.
  if (!nx::com::CanUseCom()) return CO_E_NOTINITIALIZED;
  if (!IsThisMachine(serverInfo)) {
    ClassTable& table = Classes();
    std::lock_guard lock(table.mutex);
    const bool served = !table.remoteMachine.empty() && (clsContext & CLSCTX_REMOTE_SERVER) != 0 &&
                        nx::text::CompareNoCase(MachineName(serverInfo), table.remoteMachine) == 0;
    // An unknown machine, or a request without CLSCTX_REMOTE_SERVER, looks like an unreachable
    // server. Only a machine that is served can answer that the class is not registered.
    if (!served) return HRESULT_FROM_WIN32(RPC_S_SERVER_UNAVAILABLE);
    const auto newest = std::find_if(table.remoteRegistrations.rbegin(), table.remoteRegistrations.rend(),
                                     [&](const Registration& r) { return r.clsid == clsid; });
    if (newest == table.remoteRegistrations.rend()) return REGDB_E_CLASSNOTREG;
    found.classObject = newest->classObject;
    found.behindBoundary = true;
    return S_OK;
  }
  // A remote request that names this machine is served as a local one.
  if ((clsContext & CLSCTX_REMOTE_SERVER) != 0) clsContext |= CLSCTX_LOCAL_SERVER;
  ClassTable& table = Classes();
  std::lock_guard lock(table.mutex);
  // The order of this list decides, not the order of registration. If a class is registered both
  // in-process and local and the caller allows both, the in-process entry wins even when it is
  // older. Within one context the search runs from the back, so the newest entry wins.
  for (DWORD context : {CLSCTX_INPROC_SERVER, CLSCTX_LOCAL_SERVER, CLSCTX_REMOTE_SERVER}) {
    if ((clsContext & context) == 0) continue;
    const auto newest =
        std::find_if(table.registrations.rbegin(), table.registrations.rend(),
                     [&](const Registration& r) { return r.clsid == clsid && (r.contexts & context) != 0; });
    if (newest != table.registrations.rend()) {
      // Copying the shared owner keeps the class object alive once the lock is gone, even if
      // another thread revokes the registration before it is used.
      found.classObject = newest->classObject;
      found.behindBoundary = context != CLSCTX_INPROC_SERVER;
      return S_OK;
    }
  }
  return REGDB_E_CLASSNOTREG;
}

std::u16string ClassKeyPath(REFCLSID clsid) {
  OLECHAR text[kGuidStringLength];
  StringFromGUID2(clsid, text, kGuidStringLength);
  return u"CLSID\\" + std::u16string(text);
}

}  // namespace

namespace nx::com {

// The process has a single remote machine name, so only one of these objects should exist at a
// time: a second replaces the name, and the first destructor to run clears it together with all
// remote classes.
ScopedRemoteMachine::ScopedRemoteMachine(std::u16string_view machine) {
  ClassTable& table = Classes();
  std::lock_guard lock(table.mutex);
  table.remoteMachine = std::u16string(machine);
}

ScopedRemoteMachine::~ScopedRemoteMachine() {
  // Declared outside the locked block so that the swapped-out class objects are released after the
  // mutex, as their Release may run foreign code.
  std::vector<Registration> released;
  {
    ClassTable& table = Classes();
    std::lock_guard lock(table.mutex);
    table.remoteMachine.clear();
    released.swap(table.remoteRegistrations);
  }
}

void ScopedRemoteMachine::Register(REFCLSID clsid, IUnknown* classObject) {
  // Made before locking, because taking a reference calls into the class object.
  HeldClassObject held = Hold(classObject);
  ClassTable& table = Classes();
  std::lock_guard lock(table.mutex);
  table.remoteRegistrations.push_back(Registration{0, clsid, std::move(held), CLSCTX_REMOTE_SERVER});
}

}  // namespace nx::com

// The unnamed DWORD, where callers pass their REGCLS flags, has no effect here. A class may be
// registered several times; each registration gets its own cookie and the newest is found first.
HRESULT CoRegisterClassObject(REFCLSID clsid, LPUNKNOWN classObject, DWORD clsContext, DWORD, DWORD* cookie) {
  if (classObject == nullptr || cookie == nullptr) return E_INVALIDARG;
  *cookie = 0;
  if (!nx::com::CanUseCom()) return CO_E_NOTINITIALIZED;
  HeldClassObject held = Hold(classObject);
  ClassTable& table = Classes();
  std::lock_guard lock(table.mutex);
  // After 0xFFFFFFFF the counter wraps to 0, which is skipped because it means no registration.
  // The next candidate is 1, or 2 if 1 is still in use, so a long-lived registration never shares
  // its cookie.
  do {
    ++table.lastCookie;
  } while (table.lastCookie == 0 || std::any_of(table.registrations.begin(), table.registrations.end(),
                                                [&](const Registration& r) { return r.cookie == table.lastCookie; }));
  table.registrations.push_back(Registration{table.lastCookie, clsid, std::move(held), clsContext});
  *cookie = table.lastCookie;
  return S_OK;
}

HRESULT CoRevokeClassObject(DWORD cookie) {
  HeldClassObject revoked;
  {
    ClassTable& table = Classes();
    std::lock_guard lock(table.mutex);
    // The test for 0 protects the built-in entry, which carries that cookie.
    const auto found = std::find_if(table.registrations.begin(), table.registrations.end(),
                                    [&](const Registration& r) { return r.cookie == cookie && cookie != 0; });
    if (found == table.registrations.end()) return CO_E_OBJNOTREG;
    // Moved out before the erase; otherwise erasing could drop the last reference while the mutex
    // is held.
    revoked = std::move(found->classObject);
    table.registrations.erase(found);
  }
  return S_OK;  // the class object is released here, outside the table's lock
}

HRESULT CoGetClassObject(REFCLSID clsid, DWORD clsContext, COSERVERINFO* serverInfo, REFIID iid, LPVOID* object) {
  if (object == nullptr) return E_INVALIDARG;
  *object = nullptr;
  Activation activation;
  HRESULT result = FindClassObject(clsid, clsContext, serverInfo, activation);
  if (FAILED(result)) return result;
  // The table's lock was released when FindClassObject returned, so the class object is free to
  // register or revoke classes from here.
  result = (*activation.classObject)->QueryInterface(iid, object);
  if (FAILED(result) || !activation.behindBoundary) return result;
  return nx::com::ExportInterface(iid, object);
}

HRESULT CoCreateInstanceEx(REFCLSID clsid, IUnknown* outer, DWORD clsContext, COSERVERINFO* serverInfo, DWORD count,
                           MULTI_QI* results) {
  if (count == 0 || results == nullptr) return E_INVALIDARG;
  for (DWORD i = 0; i < count; ++i) {
    // All entries are checked before the first is written, so E_INVALIDARG leaves the results
    // untouched.
    if (results[i].pIID == nullptr) return E_INVALIDARG;
  }
  const auto failAll = [&](HRESULT failure) {
    for (DWORD i = 0; i < count; ++i) {
      results[i].pItf = nullptr;
      results[i].hr = failure;
    }
    return failure;
  };
  // Gives each entry a null pointer and a failure code before anything can go wrong. Later
  // failures overwrite all entries with the actual cause.
  failAll(E_NOINTERFACE);

  Activation activation;
  HRESULT result = FindClassObject(clsid, clsContext, serverInfo, activation);
  if (FAILED(result)) return failAll(result);
  // Aggregation needs the inner object to delegate directly to the outer one, which is possible
  // only for an in-process object.
  if (activation.behindBoundary && outer != nullptr) return failAll(CLASS_E_NOAGGREGATION);
  ComPtr<IClassFactory> factory;
  result = (*activation.classObject)->QueryInterface(IID_IClassFactory, factory.ReceiveVoid());
  if (FAILED(result)) return failAll(result);
  // Guards against a class object that reports success but hands back no pointer; the same is
  // checked for the new object below.
  if (!factory) return failAll(E_NOINTERFACE);

  // The object is made once, for IUnknown (the only interface an aggregated object may hand
  // out at creation), and asked for each entry in turn.
  ComPtr<IUnknown> object;
  result = factory->CreateInstance(outer, IID_IUnknown, object.ReceiveVoid());
  if (FAILED(result)) return failAll(result);
  if (!object) return failAll(E_NOINTERFACE);
  for (DWORD i = 0; i < count; ++i) {
    void* asked = nullptr;
    results[i].hr = object->QueryInterface(*results[i].pIID, &asked);
    results[i].pItf = SUCCEEDED(results[i].hr) ? static_cast<IUnknown*>(asked) : nullptr;
  }
  DWORD obtained = 0;
  for (DWORD i = 0; i < count; ++i) {
    if (activation.behindBoundary && results[i].pItf != nullptr) {
      // The export result replaces that of the query, so an interface the object has can still
      // count as not obtained.
      results[i].hr = nx::com::Export(*results[i].pIID, results[i].pItf);
    }
    if (SUCCEEDED(results[i].hr) && results[i].pItf != nullptr) ++obtained;
  }
  if (obtained == count) return S_OK;
  // With three interfaces asked for and two obtained the result is CO_S_NOTALLINTERFACES. That is
  // a success code, so callers must look at each entry's hr.
  return obtained == 0 ? E_NOINTERFACE : CO_S_NOTALLINTERFACES;
}

HRESULT CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD clsContext, REFIID iid, LPVOID* object) {
  if (object == nullptr) return E_INVALIDARG;
  MULTI_QI result{&iid, nullptr, S_OK};
  CoCreateInstanceEx(clsid, outer, clsContext, nullptr, 1, &result);
  *object = result.pItf;
  // Returns the entry's own result, since the overall one is less exact: if QueryInterface fails
  // with E_FAIL, CoCreateInstanceEx reports E_NOINTERFACE. Failures before that point are written
  // to the entry as well, so none is lost.
  return result.hr;
}

HRESULT CLSIDFromProgID(LPCOLESTR progId, LPCLSID clsid) {
  if (progId == nullptr || clsid == nullptr) return E_INVALIDARG;
  *clsid = CLSID_NULL;
  const std::u16string text =
      nx::registry::ReadString(HKEY_CLASSES_ROOT, std::u16string(progId) + u"\\CLSID", u"", u"");
  // An empty text is taken as an unknown ProgID, and *clsid is then CLSID_NULL from above.
  return text.empty() ? CO_E_CLASSSTRING : CLSIDFromString(text.c_str(), clsid);
}

HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* progId) {
  if (progId == nullptr) return E_INVALIDARG;
  *progId = nullptr;
  const std::u16string text = nx::registry::ReadString(HKEY_CLASSES_ROOT, ClassKeyPath(clsid) + u"\\ProgID", u"", u"");
  if (text.empty()) return REGDB_E_CLASSNOTREG;
  // Includes the final zero. The caller frees the block with CoTaskMemFree.
  const std::size_t bytes = (text.size() + 1) * sizeof(OLECHAR);
  *progId = static_cast<LPOLESTR>(CoTaskMemAlloc(bytes));
  if (*progId == nullptr) return E_OUTOFMEMORY;
  std::memcpy(*progId, text.c_str(), bytes);
  return S_OK;
}
