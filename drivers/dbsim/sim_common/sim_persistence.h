// Item persistence of the simulator: the values of a channel's simulated devices saved to
// their data file and loaded back, with the messages the driver logs for it.
#pragma once

#include "drivers/dbsim/sim_common/device_slots.h"
#include "drivers/dbsim/sim_common/item_state_log.h"
#include "drivers/dbsim/sim_common/persistence_triggers.h"
#include "drivers/dbsim/sim_common/sim_device.h"
#include "platform/mfc/cstring.h"

namespace nx::dbsim {

// Loads the file into the devices. A file that cannot be opened logs 2502 with its error
// when `report` is set; a newer version or an unknown device block loads nothing and logs
// nothing; a short or damaged file loads nothing and logs 2502 (with the platform's
// no-error text as the reason, as the open succeeded); a device that cannot be allocated
// logs 2502 with string 2504 when `report` is set.
void LoadSimItemState(CDeviceSlots<CSimDevice>& devices, const CString& path, bool report, ItemStateLog& log);

// Saves every device, creating the file's folder when needed; a failure logs 2503.
void SaveSimItemState(const CDeviceSlots<CSimDevice>& devices, const CString& path, ItemStateLog& log);

// A simulator channel's devices as its data file sees them.
class CSimItemStore final : public ItemStateStore {
 public:
  CSimItemStore(CDeviceSlots<CSimDevice>& devices, ItemStateLog& log) : m_devices(devices), m_log(log) {}
  void Load(const CString& path, bool report) override { LoadSimItemState(m_devices, path, report, m_log); }
  void Save(const CString& path) override { SaveSimItemState(m_devices, path, m_log); }

 private:
  CDeviceSlots<CSimDevice>& m_devices;
  ItemStateLog& m_log;
};

}  // namespace nx::dbsim
