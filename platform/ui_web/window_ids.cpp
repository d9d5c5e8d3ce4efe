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

void WindowIds::Forget(HWND window) {
  std::lock_guard lock(mutex_);
  const auto found = ids_.find(window);
  if (found == ids_.end()) return;
  windows_.erase(found->second);
  ids_.erase(found);
}

}  // namespace nx::ui::web
