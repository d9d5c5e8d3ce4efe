#include "drivers/twincat_optilogic/adsdrv/handle_registry.h"

#include <mutex>
#include <utility>
#include <vector>

#include "common/contract/device.h"
#include "drivers/twincat_optilogic/adsdrv/ads_calls.h"
#include "drivers/twincat_optilogic/adsdrv/ads_library.h"
#include "drivers/twincat_optilogic/adsdrv/tag_fields.h"
#include "drivers/vallib_3/scan_tag.h"
#include "platform/bytes/byte_writer.h"

namespace nx::adsdrv {

void CAdsHandleRegistry::Register(const CScanTag& record) {
  const AdsTagFields& fields = TagFields<AdsTagFields>(record);
  if (fields.symbolHandle == -1 || record.device == nullptr) return;
  const AmsAddressBytes address = AmsAddressOf(*record.device);
  const int attempts = record.device->GetAttempts();
  Pending due;
  {
    std::lock_guard lock(m_lock);
    Pending& pending = m_devices[record.device];
    pending.address = address;
    pending.attempts = attempts;
    ++pending.handles[static_cast<std::uint32_t>(fields.symbolHandle)];
    if (++pending.registrations < kBatch) return;
    due = std::move(pending);
    m_devices.erase(record.device);
  }
  Release(due, due.attempts);
}

void CAdsHandleRegistry::Flush(CDevice* device) {
  Pending due;
  {
    std::lock_guard lock(m_lock);
    const auto found = m_devices.find(device);
    if (found == m_devices.end()) return;
    due = std::move(found->second);
    m_devices.erase(found);
  }
  Release(due, due.attempts);
}

void CAdsHandleRegistry::FlushAll() {
  std::map<CDevice*, Pending> due;
  {
    std::lock_guard lock(m_lock);
    due.swap(m_devices);
  }
  for (const auto& [device, pending] : due) Release(pending, 1);
}

void CAdsHandleRegistry::Release(const Pending& pending, int attempts) const {
  std::vector<std::uint32_t> all;
  for (const auto& [handle, count] : pending.handles) all.insert(all.end(), count, handle);
  for (std::size_t at = 0; at < all.size(); at += kBatch) {
    ReleaseBatch(pending.address, std::span(all).subspan(at, std::min(kBatch, all.size() - at)), attempts);
  }
}

void CAdsHandleRegistry::ReleaseBatch(const AmsAddressBytes& address, std::span<const std::uint32_t> handles,
                                      int attempts) const {
  std::vector<nx::ads::SumSubRequest> subs(handles.size(), {nx::ads::kGroupReleaseSymbolHandle, 0, 0, 4});
  std::vector<std::uint8_t> data;
  bytes::ByteWriter out(data);
  for (const std::uint32_t handle : handles) out.u32le(handle);
  AdsTarget target{m_library, address, attempts};
  std::vector<nx::ads::SumResult> results;
  // The controller reports handles it no longer knows in the results, which nobody needs.
  CallSum(target, nx::ads::kGroupSumWrite, subs, data, results);
}

}  // namespace nx::adsdrv
