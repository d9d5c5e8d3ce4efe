/*
 * Hands out numeric handles for objects and resolves them back under one lock, holding only weak
 * references so that registration keeps no object alive.
 */
#include "drivers/clients/opclink/live_objects.h"

#include <mutex>

namespace nx::opclink {

OPCHANDLE LiveObjects::Add(const std::shared_ptr<LiveObject>& object) {
  std::lock_guard lock(m_lock);
  do {
    // Skips 0 and handles still in the map, so a wrapped counter cannot reissue one before Remove.
    ++m_next;
  } while (m_next == 0 || m_objects.contains(m_next));
  m_objects.emplace(m_next, object);
  return m_next;
}

void LiveObjects::Remove(OPCHANDLE handle) {
  std::lock_guard lock(m_lock);
  m_objects.erase(handle);
}

std::size_t LiveObjects::Count() {
  std::lock_guard lock(m_lock);
  return m_objects.size();
}

std::shared_ptr<LiveObject> LiveObjects::Lookup(OPCHANDLE handle) {
  std::lock_guard lock(m_lock);
  const auto found = m_objects.find(handle);
  return found == m_objects.end() ? nullptr : found->second.lock();
}

LiveObjects& TheLiveObjects() {
  static LiveObjects objects;
  return objects;
}

}  // namespace nx::opclink
