/*
 * Keeps a mutex-guarded set of target item IDs that ignores letter case, so registering an ID
 * again in another case adds nothing.
 */
#include "plugins/dx/target_registry.h"

#include <mutex>

namespace nx::dx {

void TargetRegistry::Register(const CString& itemId) {
  const std::scoped_lock lock(m_lock);
  m_ids.insert(itemId);
}

void TargetRegistry::Unregister(const CString& itemId) {
  const std::scoped_lock lock(m_lock);
  m_ids.erase(itemId);
}

bool TargetRegistry::Contains(const CString& itemId) const {
  const std::scoped_lock lock(m_lock);
  return m_ids.contains(itemId);
}

}  // namespace nx::dx
