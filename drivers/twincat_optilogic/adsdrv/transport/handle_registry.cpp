/*
 * Collects handles per device, moves a device's collection to a due list, and sends the due
 * collections as sum writes. Register and Flush only shift entries under the lock; SendDue and
 * FlushAll take entries out under it and send after letting it go. The count that makes a batch
 * due lives in the device's settings, not here.
 */
#include "drivers/twincat_optilogic/adsdrv/transport/handle_registry.h"

#include <mutex>
#include <utility>
#include <vector>

#include "common/contract/device.h"
#include "drivers/twincat_optilogic/adsdrv/settings/device_settings.h"
#include "drivers/twincat_optilogic/adsdrv/tags/tag_fields.h"
#include "drivers/twincat_optilogic/adsdrv/transport/ads_calls.h"
#include "drivers/twincat_optilogic/adsdrv/transport/ads_library.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "platform/bytes/byte_writer.h"

namespace nx::adsdrv {

namespace {

CAdsDeviceSettings* SettingsOf(CDevice& device) { return dynamic_cast<CAdsDeviceSettings*>(device.GetCustomProp()); }

}  // namespace

void CAdsHandleRegistry::Register(const CScanTag& record) {
  const AdsTagFields& fields = TagFields<AdsTagFields>(record);
  // -1 marks a tag that holds no handle.
  if (fields.symbolHandle == -1 || record.device == nullptr) return;
  CDevice& device = *record.device;
  CAdsDeviceSettings* settings = SettingsOf(device);
  const AmsAddressBytes address = AmsAddressOf(device);
  const kit::RequestAttempts attempts = kit::RequestAttempts::Of(device);
  std::lock_guard lock(m_lock);
  Pending& pending = m_devices[&device];
  // Overwritten at each registration, so the whole collection goes to the latest address,
  // including handles registered earlier.
  pending.address = address;
  pending.attempts = attempts;
  ++pending.handles[static_cast<std::uint32_t>(fields.symbolHandle)];
  // A device without these settings has no count, so its handles wait for FlushAll.
  if (settings == nullptr || settings->IncrementPendingReleases() < kBatch) return;
  settings->ResetPendingReleases();
  MakeDueLocked(&device);
}

void CAdsHandleRegistry::Flush(CAdsDeviceSettings& settings) {
  if (settings.GetPendingReleases() == 0) return;
  settings.ResetPendingReleases();
  // The device only names its entry: its settings may be going with it.
  std::lock_guard lock(m_lock);
  MakeDueLocked(static_cast<CDevice*>(settings.GetOwner()));
}

void CAdsHandleRegistry::MakeDueLocked(CDevice* device) {
  const auto found = m_devices.find(device);
  if (found == m_devices.end()) return;
  // The entry moves with its address and attempts and no longer depends on the device. Later
  // registrations start a new entry.
  m_due.push_back(std::move(found->second));
  m_devices.erase(found);
}

void CAdsHandleRegistry::SendDue() {
  std::vector<Pending> due;
  {
    std::lock_guard lock(m_lock);
    // The swap empties the shared list in one step, so two threads sending at once cannot both
    // take the same batch.
    due.swap(m_due);
  }
  for (const Pending& pending : due) Release(pending, pending.attempts);
}

void CAdsHandleRegistry::FlushAll() {
  std::vector<Pending> due;
  {
    std::lock_guard lock(m_lock);
    due.swap(m_due);
    // Takes the entries that have not fallen due as well, under the same lock, so that none slips
    // between the two lists.
    for (auto& [device, pending] : m_devices) due.push_back(std::move(pending));
    m_devices.clear();
  }
  for (const Pending& pending : due) Release(pending, kit::RequestAttempts(1));
}

void CAdsHandleRegistry::Release(const Pending& pending, kit::RequestAttempts attempts) const {
  std::vector<std::uint32_t> all;
  // A handle registered twice appears twice in the list, one release for each registration.
  for (const auto& [handle, count] : pending.handles) all.insert(all.end(), count, handle);
  // 1200 handles go out as 500, 500 and 200.
  for (std::size_t at = 0; at < all.size(); at += kBatch) {
    ReleaseBatch(pending.address, std::span(all).subspan(at, std::min(kBatch, all.size() - at)), attempts);
  }
}

void CAdsHandleRegistry::ReleaseBatch(const AmsAddressBytes& address, std::span<const std::uint32_t> handles,
                                      kit::RequestAttempts attempts) const {
  // Each sub-request announces four bytes of write data, the one handle that the loop below
  // appends in the same order.
  std::vector<nx::ads::SumSubRequest> subs(handles.size(), {nx::ads::kGroupReleaseSymbolHandle, 0, 0, 4});
  std::vector<std::uint8_t> data;
  bytes::ByteWriter out(data);
  for (const std::uint32_t handle : handles) out.u32le(handle);
  // Neither diagnostics nor a stop is set, so releases leave no records and run all their tries.
  AdsTarget target{m_library, address, attempts};
  std::vector<nx::ads::SumResult> results;
  // The controller reports handles it no longer knows in the results, which nobody needs.
  CallSum(target, nx::ads::kGroupSumWrite, subs, data, results);
}

}  // namespace nx::adsdrv
