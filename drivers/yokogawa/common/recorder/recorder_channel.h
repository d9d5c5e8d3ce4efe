// The recorder drivers' object for one server channel, in a slot of the driver's channel table.
// A device the server disables loses its connection on the channel's next tick, every device
// disabled between two ticks alike; enabling a device changes nothing, its next request
// connects and logs in again.
#pragma once

#include <vector>

#include "drivers/kit/channel/channel_object.h"

namespace nx::yokogawa::recorder {

class CRecorderChannel : public kit::ChannelObject {
 public:
  explicit CRecorderChannel(kit::ChannelSlot slot);

  void Tick(DWORD elapsedMs);
  // fn_OnDeviceEnableStateChanged, under the channel table; a null device is passed over.
  void OnDeviceEnableStateChanged(CDevice* device, bool enabled);

 private:
  std::vector<int> m_disabled;  // the numbers of the devices disabled since the last tick
};

}  // namespace nx::yokogawa::recorder
