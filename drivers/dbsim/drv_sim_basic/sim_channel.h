// The simulator's object for one running channel: its simulated devices (one per device
// ID, made on first use), the item persistence of its channel property, and the service of
// the framework's requests on each tick.
#pragma once

#include "drivers/dbsim/sim_common/device_slots.h"
#include "drivers/dbsim/sim_common/framework_log.h"
#include "drivers/dbsim/sim_common/persistence_triggers.h"
#include "drivers/dbsim/sim_common/sim_device.h"
#include "drivers/dbsim/sim_common/sim_persistence.h"
#include "platform/win/types.h"

class CChannel;
class CChannelContext;
class CDevice;
class CScanTag;

namespace nx::dbsim {

struct TagArea;

class CSimChannel {
 public:
  // Restores the saved values when the channel's property says so.
  CSimChannel(CChannelContext* context, CChannel* channel);
  // Saves the values when the channel's property says so.
  ~CSimChannel();
  CSimChannel(const CSimChannel&) = delete;
  CSimChannel& operator=(const CSimChannel&) = delete;

  // A reload after a change of the settings, then up to 201 requests.
  void Tick(DWORD elapsedMs);
  void ReceiveByte(BYTE, DWORD) {}
  void DecodeTagValue(CScanTag*) {}
  void AutoGenerateTagDatabase(CDevice*) {}

 private:
  // False ends the tick's service.
  bool Serve(CScanTag& record);
  // The device of the request's server device, made or switched to its model; null when it
  // cannot be had.
  CSimDevice* DeviceFor(const CScanTag& record);

  CChannelContext* const m_context;
  CDeviceSlots<CSimDevice> m_devices;
  CFrameworkItemStateLog m_log;
  CSimItemStore m_store;
  CItemPersistenceTriggers m_persistence;
};

}  // namespace nx::dbsim
