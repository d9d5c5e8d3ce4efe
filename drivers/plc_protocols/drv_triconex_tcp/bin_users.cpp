#include "drivers/plc_protocols/drv_triconex_tcp/bin_users.h"

#include <mutex>

namespace nx::triconex {
namespace {

std::uint16_t BitOf(int bin) { return static_cast<std::uint16_t>(1u << bin); }

}  // namespace

void BinUsers::Add(int bin) {
  if (bin < 0 || bin >= kBinCount) return;
  std::lock_guard hold(m_lock);
  if (++m_counts[bin] == 1) m_changed = true;
  ++m_total;
}

bool BinUsers::Drop(int bin) {
  if (bin < 0 || bin >= kBinCount) return false;
  std::lock_guard hold(m_lock);
  if (m_counts[bin] == 0) return false;
  if (--m_counts[bin] == 0) {
    m_changed = true;
    m_dropped = static_cast<std::uint16_t>(m_dropped | BitOf(bin));
  }
  return --m_total == 0;
}

bool BinUsers::Any() const {
  std::lock_guard hold(m_lock);
  return m_total > 0;
}

std::optional<BinUsers::Change> BinUsers::TakeChange(bool force) {
  std::lock_guard hold(m_lock);
  if (!m_changed && !force) return std::nullopt;
  Change change{.dropped = m_dropped};
  for (int bin = 0; bin < kBinCount; ++bin) {
    if (m_counts[bin] > 0) change.used = static_cast<std::uint16_t>(change.used | BitOf(bin));
  }
  m_changed = false;
  m_dropped = 0;
  return change;
}

void BinUsers::Restore(const Change& change) {
  std::lock_guard hold(m_lock);
  m_changed = true;
  m_dropped = static_cast<std::uint16_t>(m_dropped | change.dropped);
}

}  // namespace nx::triconex
