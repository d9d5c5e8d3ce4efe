#include "drivers/plc_protocols/drv_triconex_tcp/device_prop.h"

#include "common/contract/device.h"

namespace nx::triconex {
namespace {

constexpr kit::PropRules kRules{.inUse = kit::InUse::Refuse};

}  // namespace

CTriconexChannelProp::CTriconexChannelProp(CTableObj* channel, CTriconexChannelProp* source)
    : SchemaProp(channel, ChannelSchema(), kRules, TriconexChannelSettings{}) {
  if (source != nullptr) Copy(*source);
}

CTriconexDeviceProp::CTriconexDeviceProp(CTableObj* device, CTriconexDeviceProp* source)
    : SchemaProp(device, DeviceSchema(), kRules, TriconexDeviceSettings{}) {
  if (source != nullptr) Copy(*source);
  // Made by drv_CreateDeviceCustomProp: the owner is a device.
  if (device != nullptr) m_node = std::make_unique<DeviceNode>(*static_cast<CDevice*>(device), *this);
}

CTriconexDeviceProp::~CTriconexDeviceProp() = default;

DeviceNode* NodeOf(CDevice* device) {
  auto* prop = device != nullptr ? dynamic_cast<CTriconexDeviceProp*>(device->GetCustomProp()) : nullptr;
  return prop != nullptr ? prop->Node() : nullptr;
}

}  // namespace nx::triconex
