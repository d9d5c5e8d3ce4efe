/*
 * Finds the table entry for a transfer address, then reads or writes that entry's trigger or path
 * under the table's mutex; for an address without an entry, reads return the unset value and
 * writes do nothing.
 */
#include "drivers/modbus/drv_modbus_rtu/omni_packet_table.h"

namespace nx::modbus_rtu {
namespace {

constexpr DWORD kFirstReport = 9001;
constexpr DWORD kLastReport = 9499;

}  // namespace

std::optional<std::size_t> OmniTableIndex(DWORD address) {
  if (address == 0) return 0;
  if (address < kFirstReport || address > kLastReport) return std::nullopt;
  const DWORD offset = address - 9000;
  // 9402 gives offset 402 and entry 2 + 40 = 42; 9060 gives 60, which the check below rejects.
  const std::size_t index = offset % 100 + 10 * (offset / 100);
  if (index >= COmniPacketTable::kEntries) return std::nullopt;
  return index;
}

BYTE COmniPacketTable::GetTrigger(DWORD address) const {
  const auto index = OmniTableIndex(address);
  if (!index) return 0;
  std::lock_guard lock(m_mutex);
  return m_triggers[*index];
}

void COmniPacketTable::SetTrigger(DWORD address, BYTE trigger) {
  const auto index = OmniTableIndex(address);
  if (!index) return;
  std::lock_guard lock(m_mutex);
  m_triggers[*index] = trigger;
}

std::optional<std::string> COmniPacketTable::GetPath(DWORD address) const {
  const auto index = OmniTableIndex(address);
  if (!index) return std::nullopt;
  std::lock_guard lock(m_mutex);
  // An empty path counts as not set, so storing an empty string clears the entry.
  if (m_paths[*index].empty()) return std::nullopt;
  return m_paths[*index];
}

void COmniPacketTable::SetPath(DWORD address, const std::string& path) {
  const auto index = OmniTableIndex(address);
  if (!index || path.size() > kMaxPathLength) return;
  std::lock_guard lock(m_mutex);
  m_paths[*index] = path;
}

}  // namespace nx::modbus_rtu
