#include "common/contract/tag_database_container.h"

#include <new>

CTagDatabaseContainer::CTagDatabaseContainer(int growStep) : m_growStep(growStep > 0 ? growStep : 1) {}

void CTagDatabaseContainer::AddTag(const GeneratedTagEntry& entry) {
  try {
    if (m_count < static_cast<int>(m_entries.size())) {
      *m_entries[m_count] = entry;
    } else {
      auto added = std::make_unique<GeneratedTagEntry>(entry);
      if (m_count == m_capacity) {
        m_entries.reserve(static_cast<std::size_t>(m_capacity) + m_growStep);
        m_capacity += m_growStep;
      }
      m_entries.push_back(std::move(added));
    }
    ++m_count;
  } catch (const std::bad_alloc&) {
  }
}

bool CTagDatabaseContainer::GetTag(int index, GeneratedTagEntry& entry) const {
  if (index < 0 || index >= m_count) return false;
  entry = *m_entries[index];
  return true;
}
