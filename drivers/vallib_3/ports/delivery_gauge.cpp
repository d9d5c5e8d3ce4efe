#include "drivers/vallib_3/ports/delivery_gauge.h"

bool CDeliveryGauge::BusyFor(std::chrono::milliseconds limit) const {
  std::lock_guard lock(m_mutex);
  return m_inside > 0 && Clock::now() - m_since >= limit;
}

void CDeliveryGauge::Enter() {
  std::lock_guard lock(m_mutex);
  if (m_inside++ == 0) m_since = Clock::now();
}

void CDeliveryGauge::Leave() {
  std::lock_guard lock(m_mutex);
  --m_inside;
}
