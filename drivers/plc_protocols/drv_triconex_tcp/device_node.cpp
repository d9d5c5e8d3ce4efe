#include "drivers/plc_protocols/drv_triconex_tcp/device_node.h"

#include "common/contract/device.h"
#include "drivers/kit/transport/request_attempts.h"
#include "drivers/plc_protocols/drv_triconex_tcp/device_prop.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "platform/text/compare.h"

namespace nx::triconex {

DeviceNode::DeviceNode(CDevice& device, CTriconexDeviceProp& prop) : m_device(device), m_prop(prop), m_node(*this) {}

void DeviceNode::UseAdapters(const std::u16string& channelName, NetworkAdapter* primary, NetworkAdapter* secondary) {
  m_channelName = channelName;
  m_primary = primary;
  m_secondary = secondary;
}

void DeviceNode::Release() {
  m_primary = nullptr;
  m_secondary = nullptr;
  m_binding.Release();
}

bool DeviceNode::IsTrident() const {
  const WCHAR* model = m_device.GetModel();
  return model != nullptr && text::CompareNoCase(model, u"Trident") == 0;
}

bool DeviceNode::UsesDeviceTimestamp() const { return IsTrident() && m_prop.Get().deviceTimestamp; }

NodeSettings DeviceNode::Settings() {
  const TriconexDeviceSettings stored = m_prop.Get();
  NodeSettings settings;
  settings.nodeNumber = static_cast<std::uint8_t>(m_device.GetIntId());
  settings.family = IsTrident() ? protocols::tsaa::Family::Trident : protocols::tsaa::Family::Tricon;
  settings.periodMs = stored.periodMs;
  settings.subscriptionIntervalS = stored.subscriptionS;
  settings.redundancy = m_secondary != nullptr;
  settings.requestTimeoutMs = static_cast<std::uint32_t>(m_device.GetRequestTimeout());
  settings.attempts = kit::RequestAttempts::Of(m_device).Setting();
  settings.deviceName = m_channelName + u"." + m_device.GetName();
  return settings;
}

void DeviceNode::RefreshBinding() {
  const TriconexDeviceSettings stored = m_prop.Get();
  m_binding.Refresh(m_primary, stored.primaryCm, m_secondary, stored.secondaryCm);
}

bool DeviceNode::SendOn(Network network, std::span<const std::uint8_t> datagram) {
  return m_binding.Send(network, datagram);
}

void DeviceNode::Log(int code, const std::u16string& text) { FwLogMessageText(static_cast<UINT>(code), text.c_str()); }

bool DeviceNode::DeviceInError() { return m_device.GetErrorState(); }

void DeviceNode::SetDeviceError(bool inError) { m_device.SetErrorState(inError); }

// The node logged a failure's cause itself.
void DeviceNode::CompleteWrite(const WriteRequest& request, bool succeeded) {
  FwCompleteWrite(reinterpret_cast<CScanTag*>(request.token), succeeded, false, kOwnWriteHandles, true);
}

}  // namespace nx::triconex
