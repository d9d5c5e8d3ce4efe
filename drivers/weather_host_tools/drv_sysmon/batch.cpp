/*
 * Collects queued requests into a fixed array until the queue is empty, the device changes or the
 * limit is reached, and carries the one request too many over to the next call.
 */
#include "drivers/weather_host_tools/drv_sysmon/batch.h"

#include <algorithm>

#include "drivers/vallib_3/scan/scan_tag.h"

namespace nx::sysmon {

// The returned span points into m_members, so it holds only until the next call.
std::span<CScanTag* const> RequestBatch::Gather(RequestSource& source) {
  m_count = 0;
  m_members.fill(nullptr);
  const CDevice* device = nullptr;
  std::size_t limit = 0;
  for (;;) {
    CScanTag* request = m_heldOver != nullptr ? m_heldOver : source.NextRequest();
    m_heldOver = nullptr;
    if (request == nullptr) break;
    if (device == nullptr) {
      device = request->device;
      // The clamp keeps m_count inside the array: a setting of 0 reads one request at a time, 500
      // reads 100.
      limit = static_cast<std::size_t>(std::clamp(source.QuerySize(device), 1, kMaxQuerySize));
    } else if (request->device != device || m_count >= limit) {
      m_heldOver = request;
      break;
    }
    if (request->flags.writeRequest) {
      source.FailWrite(request);
      continue;
    }
    m_members[m_count++] = request;
  }
  return {m_members.data(), m_count};
}

// Ownership passes to the caller, and a second call returns null.
CScanTag* RequestBatch::ReleaseHeldOver() {
  CScanTag* held = m_heldOver;
  m_heldOver = nullptr;
  return held;
}

}  // namespace nx::sysmon
