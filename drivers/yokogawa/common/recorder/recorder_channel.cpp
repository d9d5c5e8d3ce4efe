#include "drivers/yokogawa/common/recorder/recorder_channel.h"

#include <algorithm>

#include "common/contract/device.h"

namespace nx::yokogawa::recorder {

CRecorderChannel::CRecorderChannel(kit::ChannelSlot slot) : ChannelObject(std::move(slot)) {}

void CRecorderChannel::Tick(DWORD) {
  // No device of the channel has a connection yet that a disable would close.
  m_disabled.clear();
}

void CRecorderChannel::OnDeviceEnableStateChanged(CDevice* device, bool enabled) {
  if (device == nullptr || enabled) return;
  const int number = device->GetDriverNum();
  if (std::find(m_disabled.begin(), m_disabled.end(), number) == m_disabled.end()) m_disabled.push_back(number);
}

}  // namespace nx::yokogawa::recorder
