#include "platform/ui_web/window_ids.h"

namespace nx::ui::web {

std::uint32_t WindowIds::IdOf(HWND window) {
  std::lock_guard lock(mutex_);
  const auto [found, added] = ids_.try_emplace(window, next_);
  if (added) windows_[next_++] = window;
  return found->second;
}

HWND WindowIds::WindowOf(std::uint32_t id) const {
  std::lock_guard lock(mutex_);
  const auto found = windows_.find(id);
  return found == windows_.end() ? nullptr : found->second;
}

std::uint32_t WindowIds::Forget(HWND window) {
  std::lock_guard lock(mutex_);
  const auto found = ids_.find(window);
  if (found == ids_.end()) return 0;
  const std::uint32_t id = found->second;
  windows_.erase(id);
  ids_.erase(found);
  return id;
}

}  // namespace nx::ui::web
