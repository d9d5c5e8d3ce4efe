// Item persistence of the memory-based driver: the channel's devices saved with a CRC and
// loaded back; a load that fails for any reason leaves every device of the channel cleared,
// so that a channel never runs on partly restored data.
#pragma once

#include "drivers/dbsim/memtags/mem_device.h"
#include "drivers/dbsim/sim_common/device_slots.h"
#include "drivers/dbsim/sim_common/item_state_log.h"
#include "drivers/dbsim/sim_common/persistence_triggers.h"
#include "platform/mfc/cstring.h"

namespace nx::memtags {

// Loads the file into the devices; true on success. A file that cannot be opened logs 2502
// with its error when `report` is set; a CRC mismatch logs 2502 with string 4506; a short
// or damaged file logs 2502 with string 4507; a device that cannot be allocated logs 2502
// with string 2504 when `report` is set; a file under 4 bytes, another version or block
// version fail without a message.
bool LoadMemItemState(nx::dbsim::CDeviceSlots<CMemDevice>& devices, const CString& path, bool report,
                      nx::dbsim::ItemStateLog& log);

// Saves every device and the CRC, creating the file's folder when needed; a failure logs
// 2503.
void SaveMemItemState(const nx::dbsim::CDeviceSlots<CMemDevice>& devices, const CString& path,
                      nx::dbsim::ItemStateLog& log);

// A channel's devices as its data file sees them: every load ends in 3500 when it worked,
// else in 2502 with string 4508 and every device cleared.
class CMemItemStore final : public nx::dbsim::ItemStateStore {
 public:
  CMemItemStore(nx::dbsim::CDeviceSlots<CMemDevice>& devices, nx::dbsim::ItemStateLog& log)
      : m_devices(devices), m_log(log) {}
  void Load(const CString& path, bool report) override;
  void Save(const CString& path) override { SaveMemItemState(m_devices, path, m_log); }

 private:
  nx::dbsim::CDeviceSlots<CMemDevice>& m_devices;
  nx::dbsim::ItemStateLog& m_log;
};

}  // namespace nx::memtags
