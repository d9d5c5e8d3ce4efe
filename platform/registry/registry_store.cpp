#include "platform/registry/registry_store.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/paths/paths.h"
#include "platform/registry/registry_file.h"
#include "platform/registry/registry_store_internal.h"
#include "platform/registry/text_file.h"
#include "platform/sync/ordered_mutex.h"

namespace nx::registry {
namespace {

constexpr std::u16string_view kDefaultStoreName = u"registry.reg";
// Handles the store hands out start above every hive's value.
constexpr std::uintptr_t kFirstHandle = std::uintptr_t{1} << 32;

// Where an open handle's key is: its hive, the names leading to it and its identity, so
// that a key deleted (and perhaps made again) behind the handle is noticed.
struct KeyLocation {
  Hive hive = Hive::LocalMachine;
  std::vector<std::u16string> path;
  std::uint64_t id = 0;
};

struct Store {
  nx::sync::OrderedMutex lock{nx::sync::LockLevel::kPlatformObject};
  std::u16string file;  // empty until first use
  bool loaded = false;
  Hives hives;
  std::uint64_t nextId = kFirstKeyId;
  std::unordered_map<std::uintptr_t, KeyLocation> handles;
  std::uintptr_t nextHandle = kFirstHandle;
};

Store& TheStore() {
  static auto* const store = new Store;
  return *store;
}

void Load(Store& store) {
  store.nextId = kFirstKeyId;
  const std::optional<std::string> content = ReadWholeFile(paths::ToOs(store.file));
  store.hives = content ? ReadRegistryText(*content, store.nextId) : EmptyHives();
  store.loaded = true;
}

// The store, locked and loaded.
class LockedStore {
 public:
  LockedStore() : m_store(TheStore()), m_lock(m_store.lock) {
    if (m_store.file.empty()) m_store.file = paths::Join(paths::ProgramFolder(), kDefaultStoreName);
    if (!m_store.loaded) Load(m_store);
  }
  Store* operator->() { return &m_store; }
  Store& operator*() { return m_store; }

 private:
  Store& m_store;
  std::lock_guard<nx::sync::OrderedMutex> m_lock;
};

bool Save(Store& store, const Hives& hives) { return ReplaceFile(paths::ToOs(store.file), WriteRegistryText(hives)); }

std::optional<Hive> PredefinedHive(HKEY handle) {
  if (handle == HKEY_CLASSES_ROOT) return Hive::ClassesRoot;
  if (handle == HKEY_CURRENT_USER) return Hive::CurrentUser;
  if (handle == HKEY_LOCAL_MACHINE) return Hive::LocalMachine;
  return std::nullopt;
}

std::optional<KeyLocation> Locate(const Store& store, HKEY handle) {
  if (const std::optional<Hive> hive = PredefinedHive(handle)) {
    return KeyLocation{*hive, {}, store.hives.Root(*hive).id};
  }
  const auto open = store.handles.find(reinterpret_cast<std::uintptr_t>(handle));
  if (open == store.handles.end()) return std::nullopt;
  return open->second;
}

// The key at `names` below `from`, or null.
template <typename Key>
Key* Walk(Key* from, const std::vector<std::u16string>& names) {
  for (const std::u16string& name : names) {
    if (from == nullptr) break;
    from = from->FindSubkey(name);
  }
  return from;
}

// The located key, or null when it was deleted.
template <typename HivesType>
auto Find(HivesType& hives, const KeyLocation& at) -> decltype(&hives.Root(at.hive)) {
  auto* key = Walk(&hives.Root(at.hive), at.path);
  return key != nullptr && key->id == at.id ? key : nullptr;
}

HKEY NewHandle(Store& store, KeyLocation location) {
  const std::uintptr_t value = store.nextHandle++;
  store.handles.emplace(value, std::move(location));
  return reinterpret_cast<HKEY>(value);
}

bool HasControlCharacter(const std::vector<std::u16string>& names) {
  for (const std::u16string& name : names) {
    for (const char16_t c : name) {
      if (c < 0x20) return true;
    }
  }
  return false;
}

// Walks `names` below `key`, making the keys that are missing; appends the names as the
// keys spell them to `path`.
RegKey& WalkCreating(Store& store, RegKey& key, const std::vector<std::u16string>& names,
                     std::vector<std::u16string>& path) {
  RegKey* at = &key;
  for (const std::u16string& name : names) {
    RegKey* next = at->FindSubkey(name);
    at = next ? next : &at->AddSubkey(name, store.nextId++);
    path.push_back(at->name);
  }
  return *at;
}

}  // namespace

LONG ReadKey(HKEY handle, const std::function<LONG(const RegKey&)>& read) {
  LockedStore store;
  const std::optional<KeyLocation> at = Locate(*store, handle);
  if (!at) return ERROR_INVALID_HANDLE;
  const RegKey* key = Find(std::as_const(store->hives), *at);
  if (key == nullptr) return ERROR_KEY_DELETED;
  return read(*key);
}

LONG ChangeKey(HKEY handle, const std::function<LONG(RegKey&)>& change) {
  LockedStore store;
  const std::optional<KeyLocation> at = Locate(*store, handle);
  if (!at) return ERROR_INVALID_HANDLE;
  Hives changed = store->hives;
  RegKey* key = Find(changed, *at);
  if (key == nullptr) return ERROR_KEY_DELETED;
  const LONG result = change(*key);
  if (result != ERROR_SUCCESS) return result;
  if (!Save(*store, changed)) return ERROR_WRITE_FAULT;
  store->hives = std::move(changed);
  return ERROR_SUCCESS;
}

LONG OpenKey(HKEY handle, std::u16string_view subKey, bool create, HKEY* result, bool* created) {
  const std::vector<std::u16string> names = SplitKeyPath(subKey);
  if (create && HasControlCharacter(names)) return ERROR_INVALID_PARAMETER;
  LockedStore store;
  const std::optional<KeyLocation> at = Locate(*store, handle);
  if (!at) return ERROR_INVALID_HANDLE;
  const RegKey* parent = Find(std::as_const(store->hives), *at);
  if (parent == nullptr) return ERROR_KEY_DELETED;

  KeyLocation location{at->hive, at->path, 0};
  if (const RegKey* existing = Walk(parent, names)) {
    for (const std::u16string& name : names) location.path.push_back(name);
    location.id = existing->id;
    if (created != nullptr) *created = false;
  } else if (!create) {
    return ERROR_FILE_NOT_FOUND;
  } else {
    Hives changed = store->hives;
    location.id = WalkCreating(*store, *Find(changed, *at), names, location.path).id;
    if (!Save(*store, changed)) return ERROR_WRITE_FAULT;
    store->hives = std::move(changed);
    if (created != nullptr) *created = true;
  }
  *result = NewHandle(*store, std::move(location));
  return ERROR_SUCCESS;
}

LONG CloseKey(HKEY handle) {
  if (PredefinedHive(handle)) return ERROR_SUCCESS;
  LockedStore store;
  return store->handles.erase(reinterpret_cast<std::uintptr_t>(handle)) == 1 ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG DeleteKey(HKEY handle, std::u16string_view subKey) {
  LockedStore store;
  const std::optional<KeyLocation> at = Locate(*store, handle);
  if (!at) return ERROR_INVALID_HANDLE;
  if (Find(std::as_const(store->hives), *at) == nullptr) return ERROR_KEY_DELETED;

  std::vector<std::u16string> target = at->path;
  for (std::u16string& name : SplitKeyPath(subKey)) target.push_back(std::move(name));
  if (target.empty()) return ERROR_ACCESS_DENIED;
  const RegKey* doomed = Walk(&std::as_const(store->hives).Root(at->hive), target);
  if (doomed == nullptr) return ERROR_FILE_NOT_FOUND;
  if (!doomed->subkeys.empty()) return ERROR_ACCESS_DENIED;

  Hives changed = store->hives;
  const std::u16string name = std::move(target.back());
  target.pop_back();
  Walk(&changed.Root(at->hive), target)->EraseSubkey(name);
  if (!Save(*store, changed)) return ERROR_WRITE_FAULT;
  store->hives = std::move(changed);
  return ERROR_SUCCESS;
}

void UseStoreFile(std::u16string_view path) {
  Store& store = TheStore();
  std::lock_guard lock(store.lock);
  store.file = path;
  store.handles.clear();
  Load(store);
}

std::u16string StoreFile() { return LockedStore()->file; }

}  // namespace nx::registry
