// The virtual CPUs of a channel as its connections find them: rack and slot to image, in the
// channel's device order (the first device with a rack and slot wins). The channel's tick
// refreshes it from its devices under the framework's lock; the connections' threads only
// look up in it, so they never walk the server's device list themselves.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "drivers/siemens/drv_s7_listen/virtual_image.h"
#include "platform/sync/ordered_mutex.h"

namespace nx::s7listen {

struct CpuEntry {
  std::uint8_t rack = 0;
  std::uint8_t slot = 0;
  std::shared_ptr<VirtualS7Image> image;
};

class CpuRegistry {
 public:
  void Replace(std::vector<CpuEntry> entries);
  std::shared_ptr<VirtualS7Image> Find(std::uint8_t rack, std::uint8_t slot) const;

 private:
  mutable nx::sync::OrderedMutex m_lock{nx::sync::LockLevel::kDriverRegistry};  // guards m_entries
  std::vector<CpuEntry> m_entries;
};

}  // namespace nx::s7listen
