#include "drivers/siemens/drv_s7_listen/cpu_registry.h"

#include <mutex>

namespace nx::s7listen {

void CpuRegistry::Replace(std::vector<CpuEntry> entries) {
  std::lock_guard lock(m_lock);
  m_entries.swap(entries);
}

std::shared_ptr<VirtualS7Image> CpuRegistry::Find(std::uint8_t rack, std::uint8_t slot) const {
  std::lock_guard lock(m_lock);
  for (const CpuEntry& entry : m_entries) {
    if (entry.rack == rack && entry.slot == slot) return entry.image;
  }
  return nullptr;
}

}  // namespace nx::s7listen
