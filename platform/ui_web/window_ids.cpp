/*
 * Keeps two maps that mirror each other, window to number and number to window, changed together
 * under one mutex.
 */
#include "platform/ui_web/window_ids.h"

namespace nx::ui::web {

std::uint32_t WindowIds::IdOf(HWND window) {
  std::lock_guard lock(m_mutex);
  const auto [found, added] = m_ids.try_emplace(window, m_next);
  // The counter moves only for a new window and never goes back, so a window forgotten and seen
  // again gets a fresh number.
  if (added) m_windows[m_next++] = window;
  return found->second;
}

HWND WindowIds::WindowOf(std::uint32_t id) const {
  std::lock_guard lock(m_mutex);
  const auto found = m_windows.find(id);
  return found == m_windows.end() ? nullptr : found->second;
}

std::uint32_t WindowIds::Forget(HWND window) {
  std::lock_guard lock(m_mutex);
  const auto found = m_ids.find(window);
  if (found == m_ids.end()) return 0;
  const std::uint32_t id = found->second;
  m_windows.erase(id);
  m_ids.erase(found);
  return id;
}

}  // namespace nx::ui::web
