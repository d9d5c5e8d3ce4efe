// The numbers by which the page names windows: handed out in order as the page learns of a
// window and forgotten when the window goes, so the page never sees an address and a
// number it was not given names nothing. Written on the user-interface thread, read on the
// server's thread.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>

#include "platform/sync/ordered_mutex.h"
#include "platform/win/types.h"

namespace nx::ui::web {

class WindowIds {
 public:
  // The window's number, given now if it has none.
  std::uint32_t IdOf(HWND window);
  // The window of the number, or null.
  HWND WindowOf(std::uint32_t id) const;
  // Forgets the window; returns the number it had (0: none).
  std::uint32_t Forget(HWND window);

 private:
  mutable nx::sync::OrderedMutex m_mutex{nx::sync::LockLevel::kUiState};
  std::uint32_t m_next = 1;
  std::map<HWND, std::uint32_t> m_ids;
  std::map<std::uint32_t, HWND> m_windows;
};

}  // namespace nx::ui::web
