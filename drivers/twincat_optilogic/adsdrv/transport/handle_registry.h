// The driver's registry of symbol handles to release: a handle no longer wanted (its tag
// failed, was freed by the server, or must be resolved again) is kept per device and released
// on the device later, many in one ADS sum write of handle releases. The 500th registration
// of a device since its last release (counted in the device's settings) sends its handles, as
// do the device's settings when they go; the driver's stop sends what is left of every device,
// with one try each so that a device that is gone holds the stop up no longer than the
// library's time-out. A request carries at most 500 handles; more go in several. A release
// runs all its tries on whichever thread sends it: a channel that is going does not cut it
// short, so that no handle is left with the controller.
//
// Register runs on every channel's device thread and in the server's release of a tag, under
// the framework's locks: a batch that falls due there waits for the next device thread that
// sends the due batches (SendDue, outside every lock) or for the stop. The registry's lock
// (kDriverLeaf) guards the handle maps only: no release goes out while it is held.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "drivers/kit/transport/request_attempts.h"
#include "drivers/twincat_optilogic/adsdrv/transport/ams_address.h"
#include "platform/sync/ordered_mutex.h"

class CDevice;
class CScanTag;

namespace nx::adsdrv {

class CAdsDeviceSettings;
class CAdsLibrary;

class CAdsHandleRegistry {
 public:
  // The registrations after which a device's handles go out, and the most one request carries.
  static constexpr std::size_t kBatch = 500;

  explicit CAdsHandleRegistry(const CAdsLibrary& library) : m_library(library) {}
  CAdsHandleRegistry(const CAdsHandleRegistry&) = delete;
  CAdsHandleRegistry& operator=(const CAdsHandleRegistry&) = delete;

  // The tag's handle on its device, once more (a handle registered twice goes out twice).
  // Tags without a handle or device are left alone.
  void Register(const CScanTag& record);
  // The handles of the settings' device fall due (nothing while the settings count none since
  // the last release).
  void Flush(CAdsDeviceSettings& settings);
  // Sends the batches that fell due.
  void SendDue();
  // Releases the handles of every device, one try each.
  void FlushAll();

 private:
  using Handles = std::map<std::uint32_t, std::size_t>;  // handle -> registrations
  // Where the device's handles go, as it was at the last registration: the stop releases them
  // without asking a device that the server may have removed meanwhile.
  struct Pending {
    Handles handles;
    AmsAddressBytes address{};
    kit::RequestAttempts attempts;
  };

  // Under the lock: the device's entry goes to the due batches.
  void MakeDueLocked(CDevice* device);
  // Sends the handles in requests of at most kBatch.
  void Release(const Pending& pending, kit::RequestAttempts attempts) const;
  void ReleaseBatch(const AmsAddressBytes& address, std::span<const std::uint32_t> handles,
                    kit::RequestAttempts attempts) const;

  const CAdsLibrary& m_library;
  sync::OrderedMutex m_lock{sync::LockLevel::kDriverLeaf};
  std::map<CDevice*, Pending> m_devices;
  std::vector<Pending> m_due;
};

}  // namespace nx::adsdrv
