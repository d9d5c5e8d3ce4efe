#include "drivers/ab_pccc/cipnet/tags/tag_registry.h"

namespace nx::cipnet {

SlotHandle LogixTagRegistry::Add(LogixTagOwned owned) {
  std::lock_guard lock(m_lock);
  return m_tags.Add(std::move(owned));
}

std::optional<LogixTagOwned> LogixTagRegistry::Take(SlotHandle handle) {
  std::lock_guard lock(m_lock);
  return m_tags.Take(handle);
}

std::size_t LogixTagRegistry::Count() const {
  std::lock_guard lock(m_lock);
  return m_tags.Count();
}

LogixArrayBlockTable::Placement LogixTagRegistry::JoinBlock(const CDevice* device, std::span<const std::uint8_t> path,
                                                            std::uint16_t lastElementIndex,
                                                            std::int32_t lastElementOffset, std::uint32_t blockSize) {
  std::lock_guard lock(m_lock);
  std::unique_ptr<LogixArrayBlockTable>& table = m_blocks[device];
  if (!table) table = std::make_unique<LogixArrayBlockTable>();
  return table->Join(path, lastElementIndex, lastElementOffset, blockSize);
}

void LogixTagRegistry::LeaveBlock(const CDevice* device, ArrayBlockHandle handle) {
  std::lock_guard lock(m_lock);
  const auto table = m_blocks.find(device);
  if (table == m_blocks.end()) return;
  table->second->Leave(handle);
  if (table->second->Count() == 0) m_blocks.erase(table);
}

std::size_t LogixTagRegistry::BlockCount(const CDevice* device) const {
  std::lock_guard lock(m_lock);
  const auto table = m_blocks.find(device);
  return table == m_blocks.end() ? 0 : table->second->Count();
}

LogixTagRegistry& TagRegistry() {
  static LogixTagRegistry registry;
  return registry;
}

}  // namespace nx::cipnet
