/*
 * Hands out slots of a vector that never shrinks and keeps the freed indexes in a queue. Adding
 * takes the front of that queue before it extends the vector. Removing clears the slot and
 * advances its generation, so the old value no longer matches in look-ups or in a second removal.
 */
#include "server/opc/handle_table.h"

#include <mutex>

namespace nx::opc {

namespace {

constexpr std::uint32_t kGenerationLimit = std::uint32_t{1} << (32 - HandleTableBase::kIndexBits);

}  // namespace

std::size_t HandleTableBase::Count() const {
  std::shared_lock guard(m_lock);
  return m_slots.size() - m_free.size();
}

std::uint32_t HandleTableBase::AddEntry(void* object) {
  if (object == nullptr) return 0;
  std::unique_lock guard(m_lock);
  std::uint32_t index;
  if (!m_free.empty()) {
    index = m_free.front();
    m_free.pop_front();
  } else {
    if (m_slots.size() >= kCapacity) return 0;
    index = static_cast<std::uint32_t>(m_slots.size());
    m_slots.emplace_back();
  }
  Slot& slot = m_slots[index];
  slot.object = object;
  // Slot 5 in generation 1 gives 0x00100005.
  return (slot.generation << kIndexBits) | index;
}

bool HandleTableBase::RemoveEntry(std::uint32_t value) {
  std::unique_lock guard(m_lock);
  const std::uint32_t index = Index(value);
  if (index >= m_slots.size()) return false;
  Slot& slot = m_slots[index];
  if (slot.object == nullptr || slot.generation != Generation(value)) return false;
  slot.object = nullptr;
  // With 20 index bits the limit is 4096, so generation 4095 is followed by 1, skipping 0.
  slot.generation = slot.generation + 1 == kGenerationLimit ? 1 : slot.generation + 1;
  m_free.push_back(index);
  return true;
}

void* HandleTableBase::FindEntry(std::uint32_t value) const {
  std::shared_lock guard(m_lock);
  const std::uint32_t index = Index(value);
  if (index >= m_slots.size()) return nullptr;
  const Slot& slot = m_slots[index];
  return slot.generation == Generation(value) ? slot.object : nullptr;
}

}  // namespace nx::opc
