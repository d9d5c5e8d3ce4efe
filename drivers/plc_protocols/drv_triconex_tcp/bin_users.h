// How many of a node's tags use each bin. The tags' hooks count here (they run under the
// framework's scan tag table, below every driver lock but the late ones); the channel's thread
// takes the changes when it keeps the node's subscription.
//
// Threads: any; the counts are under their own late lock.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "drivers/plc_protocols/drv_triconex_tcp/bins.h"
#include "platform/sync/ordered_mutex.h"

namespace nx::triconex {

class BinUsers {
 public:
  struct Change {
    std::uint16_t used = 0;     // the bins with users now
    std::uint16_t dropped = 0;  // the bins whose last user went since the last change taken
  };

  void Add(int bin);
  // Whether that was the node's last user of any bin.
  bool Drop(int bin);
  bool Any() const;
  // The bins in use when they changed since the last call (or `force`), else nothing.
  std::optional<Change> TakeChange(bool force);
  // A change taken could not be acted on: the next call reports one again.
  void Restore(const Change& change);

 private:
  mutable sync::OrderedMutex m_lock{sync::LockLevel::kDriverTagRegistry};
  std::array<int, kBinCount> m_counts{};
  int m_total = 0;
  bool m_changed = false;
  std::uint16_t m_dropped = 0;
};

}  // namespace nx::triconex
