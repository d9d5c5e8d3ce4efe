// The memory-based driver's object for one running channel: its devices (one per device ID,
// made on first use), the item persistence of its channel property, and the service of the
// framework's requests on each tick. Nothing changes by being read.
#pragma once

#include "drivers/dbsim/memtags/mem_device.h"
#include "drivers/dbsim/memtags/mem_persistence.h"
#include "drivers/dbsim/sim_common/device_slots.h"
#include "drivers/dbsim/sim_common/framework_log.h"
#include "drivers/dbsim/sim_common/persistence_triggers.h"
#include "platform/win/types.h"

class CChannel;
class CChannelContext;
class CDevice;
class CScanTag;

namespace nx::memtags {

class CMemChannel {
 public:
  // Restores the saved values when the channel's property says so.
  CMemChannel(CChannelContext* context, CChannel* channel);
  // Saves the values when the channel's property says so.
  ~CMemChannel();
  CMemChannel(const CMemChannel&) = delete;
  CMemChannel& operator=(const CMemChannel&) = delete;

  // A reload after a change of the settings, then up to 201 requests.
  void Tick(DWORD elapsedMs);
  void ReceiveByte(BYTE, DWORD) {}
  void DecodeTagValue(CScanTag*) {}
  void AutoGenerateTagDatabase(CDevice*) {}

 private:
  bool Serve(CScanTag& record);
  CMemDevice* DeviceFor(const CScanTag& record);

  CChannelContext* const m_context;
  nx::dbsim::CDeviceSlots<CMemDevice> m_devices;
  nx::dbsim::CFrameworkItemStateLog m_log;
  CMemItemStore m_store;
  nx::dbsim::CItemPersistenceTriggers m_persistence;
};

}  // namespace nx::memtags
