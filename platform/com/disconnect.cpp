#include "platform/com/disconnect.h"

#include <algorithm>
#include <mutex>
#include <new>
#include <unordered_map>
#include <vector>

#include "platform/com/standard_proxies.h"
#include "platform/sync/ordered_mutex.h"

namespace nx::com {

// All proxies of one object identity. Its fields are guarded by its mutex; while the object is
// connected its identity maps to it in the boundary's table.
class ProxyManager {
 public:
  struct Entry {
    IID iid;
    std::unique_ptr<ProxyBase> proxy;
  };

  explicit ProxyManager(IUnknown* identity) : identity(identity) {}

  ProxyBase* Find(REFIID iid) const {
    const auto found = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.iid == iid; });
    return found == entries.end() ? nullptr : found->proxy.get();
  }

  // The references held on the object, taken out once to be released without the mutex.
  std::vector<IUnknown*> TakeTargets() {
    std::vector<IUnknown*> targets;
    if (targetsReleased) return targets;
    targetsReleased = true;
    for (const Entry& entry : entries) targets.push_back(entry.proxy->Target());
    return targets;
  }

  nx::sync::OrderedMutex mutex{nx::sync::LockLevel::kPlatformObject};
  IUnknown* const identity;  // the object's IUnknown; its reference is held by the IUnknown proxy
  std::vector<Entry> entries;
  ULONG clientReferences = 0;
  ULONG runningCalls = 0;
  bool disconnected = false;
  bool dying = false;  // the client released its last reference
  bool targetsReleased = false;
};

namespace {

void ReleaseAll(const std::vector<IUnknown*>& targets) {
  for (IUnknown* target : targets) target->Release();
}

// The proxy of IUnknown itself: the object's identity on the client's side.
class UnknownProxy final : public InterfaceProxy<IUnknown> {
 public:
  using InterfaceProxy::InterfaceProxy;
};

struct Boundary {
  nx::sync::OrderedMutex mutex{nx::sync::LockLevel::kPlatformService};
  std::unordered_map<IUnknown*, ProxyManager*> managers;  // connected objects by identity
};

Boundary& TheBoundary() {
  static auto& boundary = *new Boundary;
  return boundary;
}

struct ProxyMakers {
  nx::sync::OrderedMutex mutex{nx::sync::LockLevel::kPlatformState};
  std::vector<std::pair<IID, ProxyMaker>> makers;
};

ProxyMakers& TheProxyMakers() {
  static auto& makers = *[] {
    auto* created = new ProxyMakers;
    created->makers = StandardInterfaceProxies();
    created->makers.emplace_back(IID_IUnknown, &MakeProxy<UnknownProxy>);
    return created;
  }();
  return makers;
}

ProxyMaker FindMaker(REFIID iid) {
  ProxyMakers& registry = TheProxyMakers();
  std::lock_guard lock(registry.mutex);
  for (const auto& [known, make] : registry.makers) {
    if (known == iid) return make;
  }
  return nullptr;
}

// The connected manager of `identity` with one client reference reserved for the caller, made
// when there is none. Takes over the caller's reference on `identity`.
ProxyManager& ReserveManager(IUnknown* identity) {
  Boundary& boundary = TheBoundary();
  std::unique_lock lock(boundary.mutex);
  const auto found = boundary.managers.find(identity);
  if (found != boundary.managers.end()) {
    ProxyManager& existing = *found->second;
    std::lock_guard managerLock(existing.mutex);
    if (!existing.dying) {
      ++existing.clientReferences;
      lock.unlock();
      identity->Release();
      return existing;
    }
  }
  auto created = std::make_unique<ProxyManager>(identity);
  created->entries.push_back({IID_IUnknown, MakeProxy<UnknownProxy>(*created, identity)});
  created->clientReferences = 1;
  boundary.managers[identity] = created.get();
  return *created.release();
}

// Hands out the manager's proxy for `iid` over `raw` (one reference, taken over) through the
// client reference already reserved.
HRESULT AttachProxy(ProxyManager& manager, REFIID iid, void* raw, ProxyMaker make, void** object) {
  auto* rawUnknown = static_cast<IUnknown*>(raw);
  std::unique_ptr<ProxyBase> made;
  {
    std::unique_lock lock(manager.mutex);
    if (ProxyBase* existing = manager.Find(iid)) {
      *object = existing->Interface();
      // The object's release may run its destructor: never under the manager's lock.
      lock.unlock();
      rawUnknown->Release();
      return S_OK;
    }
  }
  try {
    made = make(manager, raw);
  } catch (const std::bad_alloc&) {
    rawUnknown->Release();
    ProxyRelease(manager);
    return E_OUTOFMEMORY;
  }
  bool keepRaw = true;
  {
    std::lock_guard lock(manager.mutex);
    if (ProxyBase* existing = manager.Find(iid)) {
      *object = existing->Interface();
      keepRaw = false;
    } else {
      *object = made->Interface();
      // A manager cut off meanwhile has released its references: this one goes too.
      keepRaw = !manager.targetsReleased;
      manager.entries.push_back({iid, std::move(made)});
    }
  }
  if (!keepRaw) rawUnknown->Release();
  return S_OK;
}

// Cuts off the manager that `identity` maps to, if any; the references to release are added to
// `targets`.
bool DisconnectIdentity(IUnknown* identity, std::vector<IUnknown*>& targets) {
  Boundary& boundary = TheBoundary();
  std::lock_guard lock(boundary.mutex);
  const auto found = boundary.managers.find(identity);
  if (found == boundary.managers.end()) return false;
  ProxyManager& manager = *found->second;
  boundary.managers.erase(found);
  std::lock_guard managerLock(manager.mutex);
  manager.disconnected = true;
  if (manager.runningCalls == 0) {
    const auto taken = manager.TakeTargets();
    targets.insert(targets.end(), taken.begin(), taken.end());
  }
  return true;
}

}  // namespace

void RegisterInterfaceProxy(REFIID iid, ProxyMaker make) {
  ProxyMakers& registry = TheProxyMakers();
  std::lock_guard lock(registry.mutex);
  for (auto& [known, maker] : registry.makers) {
    if (known == iid) {
      maker = make;
      return;
    }
  }
  registry.makers.emplace_back(iid, make);
}

HRESULT ExportInterface(REFIID iid, void** object) {
  if (object == nullptr || *object == nullptr) return E_POINTER;
  void* const raw = std::exchange(*object, nullptr);
  auto* rawUnknown = static_cast<IUnknown*>(raw);
  if (dynamic_cast<ProxyBase*>(rawUnknown) != nullptr) {
    *object = raw;
    return S_OK;
  }
  const ProxyMaker make = FindMaker(iid);
  IUnknown* identity = nullptr;
  const HRESULT asked =
      make == nullptr ? E_NOINTERFACE : rawUnknown->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity));
  if (FAILED(asked) || identity == nullptr) {
    rawUnknown->Release();
    return FAILED(asked) ? asked : E_NOINTERFACE;
  }
  ProxyManager* manager = nullptr;
  try {
    manager = &ReserveManager(identity);
  } catch (const std::bad_alloc&) {
    identity->Release();
    rawUnknown->Release();
    return E_OUTOFMEMORY;
  }
  return AttachProxy(*manager, iid, raw, make, object);
}

ULONG ProxyAddRef(ProxyManager& manager) {
  std::lock_guard lock(manager.mutex);
  return ++manager.clientReferences;
}

ULONG ProxyRelease(ProxyManager& manager) {
  {
    std::lock_guard lock(manager.mutex);
    if (--manager.clientReferences != 0) return manager.clientReferences;
    manager.dying = true;
  }
  {
    Boundary& boundary = TheBoundary();
    std::lock_guard lock(boundary.mutex);
    const auto found = boundary.managers.find(manager.identity);
    if (found != boundary.managers.end() && found->second == &manager) boundary.managers.erase(found);
  }
  std::vector<IUnknown*> targets;
  {
    std::lock_guard lock(manager.mutex);
    targets = manager.TakeTargets();
  }
  ReleaseAll(targets);
  delete &manager;
  return 0;
}

HRESULT ProxyQueryInterface(ProxyManager& manager, REFIID iid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  {
    std::lock_guard lock(manager.mutex);
    if (ProxyBase* existing = manager.Find(iid)) {
      ++manager.clientReferences;
      *object = existing->Interface();
      return S_OK;
    }
    if (manager.disconnected) return RPC_E_DISCONNECTED;
  }
  const ProxyMaker make = FindMaker(iid);
  if (make == nullptr) return E_NOINTERFACE;
  void* raw = nullptr;
  {
    CallAdmission call(manager);
    if (!call) return RPC_E_DISCONNECTED;
    const HRESULT asked = manager.identity->QueryInterface(iid, &raw);
    if (FAILED(asked)) return asked;
    if (raw == nullptr) return E_NOINTERFACE;
    ProxyAddRef(manager);  // the reference handed out below
  }
  return AttachProxy(manager, iid, raw, make, object);
}

CallAdmission::CallAdmission(ProxyManager& manager) : m_manager(manager) {
  std::lock_guard lock(m_manager.mutex);
  m_admitted = !m_manager.disconnected;
  if (m_admitted) ++m_manager.runningCalls;
}

CallAdmission::~CallAdmission() {
  if (!m_admitted) return;
  std::vector<IUnknown*> targets;
  {
    std::lock_guard lock(m_manager.mutex);
    if (--m_manager.runningCalls == 0 && m_manager.disconnected) targets = m_manager.TakeTargets();
  }
  ReleaseAll(targets);
}

}  // namespace nx::com

HRESULT CoDisconnectObject(LPUNKNOWN object, DWORD) {
  if (object == nullptr) return E_INVALIDARG;
  std::vector<IUnknown*> targets;
  if (!nx::com::DisconnectIdentity(object, targets)) {
    IUnknown* identity = nullptr;
    if (SUCCEEDED(object->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity))) && identity != nullptr) {
      nx::com::DisconnectIdentity(identity, targets);
      identity->Release();
    }
  }
  nx::com::ReleaseAll(targets);
  return S_OK;
}
