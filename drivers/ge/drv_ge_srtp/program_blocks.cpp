/*
 * Turns program block names into small indexes and back. A name is first cut to its 8-byte form,
 * then searched for and, if new, appended under the lock; as entries keep their place, an index
 * once given out goes on meaning the same name.
 */
#include "drivers/ge/drv_ge_srtp/program_blocks.h"

#include <algorithm>
#include <mutex>
#include <new>

namespace nx::ge::srtp {

// Names that differ only after the eighth character become equal here and share one index:
// "MAINBLOCK1" and "MAINBLOCK2" both give "MAINBLOC". A character from 0x100 up becomes '?'.
CGeProgramBlockTable::Name ProgramNameBytes(std::u16string_view name) {
  CGeProgramBlockTable::Name bytes{};
  for (std::size_t i = 0; i < bytes.size() && i < name.size(); ++i)
    bytes[i] = name[i] < 0x100 ? static_cast<char>(name[i]) : '?';
  return bytes;
}

std::uint16_t CGeProgramBlockTable::FindOrAdd(std::u16string_view name) {
  const Name wanted = ProgramNameBytes(name);
  std::lock_guard lock(m_lock);
  const auto found = std::find(m_names.begin(), m_names.end(), wanted);
  if (found != m_names.end()) return static_cast<std::uint16_t>(found - m_names.begin());
  // 0xFFFF is the answer for a full table, so the highest index given out is 0xFFFE.
  if (m_names.size() >= kFull) return kFull;
  try {
    if (m_names.size() == m_names.capacity()) m_names.reserve(m_names.size() + kGrowBy);
    m_names.push_back(wanted);
  } catch (const std::bad_alloc&) {
    return kFull;
  }
  return static_cast<std::uint16_t>(m_names.size() - 1);
}

CGeProgramBlockTable::Name CGeProgramBlockTable::NameAt(std::uint16_t index) const {
  std::lock_guard lock(m_lock);
  return index < m_names.size() ? m_names[index] : Name{};
}

std::size_t CGeProgramBlockTable::Count() const {
  std::lock_guard lock(m_lock);
  return m_names.size();
}

}  // namespace nx::ge::srtp
