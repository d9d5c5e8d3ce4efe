// The Omni triggers and output paths of one device: 50 entries, one per text transfer
// (entry 0 the text archive, the others text reports 9001 to 9499 by their number). They live
// in memory only, with the device's settings object.
#pragma once

#include <array>
#include <mutex>
#include <optional>
#include <string>

#include "platform/sync/ordered_mutex.h"
#include "platform/win/types.h"

namespace nx::modbus_rtu {

// The entry of a transfer address: 0 for the archive (address 0), (a - 9000) mod 100 +
// 10 x ((a - 9000) div 100) for a report a from 9001 to 9499; none for any other address or
// an entry above 49.
std::optional<std::size_t> OmniTableIndex(DWORD address);

class COmniPacketTable {
 public:
  static constexpr std::size_t kEntries = 50;
  static constexpr std::size_t kMaxPathLength = 255;

  // 0 when not set or for an address without an entry.
  BYTE GetTrigger(DWORD address) const;
  void SetTrigger(DWORD address, BYTE trigger);
  // Nothing when not set or for an address without an entry.
  std::optional<std::string> GetPath(DWORD address) const;
  // A path longer than kMaxPathLength characters is ignored.
  void SetPath(DWORD address, const std::string& path);

 private:
  mutable nx::sync::OrderedMutex m_mutex{nx::sync::LockLevel::kDriverLeaf};
  std::array<BYTE, kEntries> m_triggers{};
  std::array<std::string, kEntries> m_paths;
};

}  // namespace nx::modbus_rtu
