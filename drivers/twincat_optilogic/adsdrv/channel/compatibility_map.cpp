/*
 * Keeps one byte per exact path behind a mutex that each method takes for itself, so a Find
 * followed by a Store is two steps and another thread may change the map in between.
 */
#include "drivers/twincat_optilogic/adsdrv/channel/compatibility_map.h"

#include <mutex>

namespace nx::adsdrv {

std::optional<std::uint8_t> CompatibilityMap::Find(std::string_view path) const {
  std::lock_guard lock(m_mutex);
  const auto found = m_verdicts.find(std::string(path));
  if (found == m_verdicts.end()) return std::nullopt;
  return found->second;
}

void CompatibilityMap::Store(std::string_view path, std::uint8_t verdict) {
  std::lock_guard lock(m_mutex);
  // A later verdict replaces the earlier one for the same path.
  m_verdicts[std::string(path)] = verdict;
}

bool CompatibilityMap::Remove(std::string_view path) {
  std::lock_guard lock(m_mutex);
  return m_verdicts.erase(std::string(path)) != 0;
}

void CompatibilityMap::Clear() {
  std::lock_guard lock(m_mutex);
  m_verdicts.clear();
}

std::size_t CompatibilityMap::Size() const {
  std::lock_guard lock(m_mutex);
  return m_verdicts.size();
}

}  // namespace nx::adsdrv
