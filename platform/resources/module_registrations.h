// Data that modules register about themselves (a string table, a version record), kept
// per module. A module registers from a static object's constructor while it is being
// loaded and withdraws from its destructor while it is being unloaded, so an entry lives
// exactly as long as the module that holds the data.
#pragma once

#include <algorithm>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "platform/resources/module_key.h"
#include "platform/sync/ordered_mutex.h"

namespace nx::resources {

template <typename Data>
class ModuleRegistrations {
 public:
  void Add(ModuleKey module, const Data* data) {
    std::lock_guard lock(m_lock);
    m_entries.emplace_back(module, data);
  }

  void Remove(const Data* data) {
    std::lock_guard lock(m_lock);
    std::erase_if(m_entries, [data](const Entry& entry) { return entry.second == data; });
  }

  // The first value that `pick` gives for the module's data, in registration order.
  // `pick` returns a std::optional and runs under the lock: it copies, never keeps.
  template <typename Pick>
  auto FindFirst(ModuleKey module, Pick pick) -> decltype(pick(std::declval<const Data&>())) {
    std::lock_guard lock(m_lock);
    for (const Entry& entry : m_entries) {
      if (entry.first != module) continue;
      if (auto found = pick(*entry.second)) return found;
    }
    return std::nullopt;
  }

  // Calls `visit` with each of the module's data, in registration order, under the lock.
  template <typename Visit>
  void ForEach(ModuleKey module, Visit visit) {
    std::lock_guard lock(m_lock);
    for (const Entry& entry : m_entries) {
      if (entry.first == module) visit(*entry.second);
    }
  }

 private:
  using Entry = std::pair<ModuleKey, const Data*>;
  nx::sync::OrderedMutex m_lock{nx::sync::LockLevel::kPlatformState};
  std::vector<Entry> m_entries;
};

}  // namespace nx::resources
