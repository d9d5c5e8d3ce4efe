#include "drivers/siemens/drv_s7_mpi/node_table.h"

namespace nx::s7mpi {

void MpiNodeTable::Reset() {
  m_nodes.fill(MpiNode{});
  m_free.fill(true);
}

// A base of 15 or more has no reference above it: the search starts from the first base again.
std::uint8_t MpiNodeTable::TakeReference(MpiNode& node) {
  if (node.base >= kNoFreeReference) node.base = kReferenceBase;
  for (std::size_t reference = node.base + 1U; reference < kNoFreeReference; ++reference) {
    if (!m_free[reference]) continue;
    m_free[reference] = false;
    return static_cast<std::uint8_t>(reference);
  }
  return kNoFreeReference;
}

bool MpiNodeTable::FreeAbove(std::uint8_t base) const {
  for (std::size_t reference = base + 1U; reference < kNoFreeReference; ++reference) {
    if (m_free[reference]) return true;
  }
  return false;
}

void MpiNodeTable::Free(std::uint8_t reference) {
  if (reference < m_free.size()) m_free[reference] = true;
}

void MpiNodeTable::DropReference(std::uint8_t reference) {
  for (MpiNode& node : m_nodes) {
    if (node.local == reference) node = MpiNode{};
  }
}

}  // namespace nx::s7mpi
