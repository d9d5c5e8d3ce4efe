/*
 * Adds up pass times against the holder's scan rate, while a pending refresh holds computing back
 * until the holder has new data.
 */
#include "server/computed/compute_pacer.h"

#include "server/model/tags/tag_value_holder.h"

namespace nx::computed {

bool ComputePacer::IsDue(CTagValue* holder, DWORD milliseconds) {
  bool forced = false;
  if (m_refreshPending) {
    if (holder != nullptr && holder->IsUpdated()) return false;  // nothing new yet
    m_refreshPending = false;
    forced = true;
  }
  if (holder == nullptr) return forced;
  m_elapsed += milliseconds;
  if (m_elapsed < holder->GetScanRate()) return forced;
  // The excess is dropped: at a scan rate of 100, passes of 40 are due at 120, and counting
  // restarts from 0.
  m_elapsed = 0;
  return true;
}

int ComputePacer::RequestRefresh(CTagValue* holder) {
  if (holder == nullptr) return 0;
  holder->SetUpdated();
  m_refreshPending = true;
  return 1;
}

void ComputePacer::Reset() {
  m_refreshPending = false;
  m_elapsed = 0;
}

}  // namespace nx::computed
