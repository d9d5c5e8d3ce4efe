#include "common/xml/handle_set.h"

#include <cstdint>

namespace nx::xml {

namespace {

constexpr std::size_t kFirstSize = 64;

// Node addresses are aligned and allocated in runs: the multiplication spreads them over the
// high bits, which the shift brings down to where the table's mask takes the index from.
std::size_t Hash(const void* handle) {
  const std::uint64_t mixed = reinterpret_cast<std::uintptr_t>(handle) * 0x9E3779B97F4A7C15ull;
  return static_cast<std::size_t>(mixed ^ (mixed >> 32));
}

}  // namespace

std::size_t HandleSet::SlotOf(const void* handle) const {
  const std::size_t mask = m_slots.size() - 1;
  std::size_t slot = Hash(handle) & mask;
  while (m_slots[slot] != nullptr && m_slots[slot] != handle) slot = (slot + 1) & mask;
  return slot;
}

void HandleSet::Insert(const void* handle) {
  // Kept at most half full, so that a probe ends soon.
  if (2 * (m_count + 1) > m_slots.size()) Grow();
  const std::size_t slot = SlotOf(handle);
  m_last = handle;
  if (m_slots[slot] != nullptr) return;
  m_slots[slot] = handle;
  ++m_count;
}

bool HandleSet::Contains(const void* handle) const {
  if (handle == nullptr || m_slots.empty()) return false;
  if (handle == m_last) return true;
  if (m_slots[SlotOf(handle)] != handle) return false;
  m_last = handle;
  return true;
}

void HandleSet::Grow() {
  std::vector<const void*> old(m_slots.empty() ? kFirstSize : 2 * m_slots.size(), nullptr);
  old.swap(m_slots);
  for (const void* handle : old) {
    if (handle != nullptr) m_slots[SlotOf(handle)] = handle;
  }
}

}  // namespace nx::xml
