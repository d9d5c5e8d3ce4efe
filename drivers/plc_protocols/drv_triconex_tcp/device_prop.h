// The Triconex settings objects of a channel and a device (on the kit's schema settings). The
// device's also owns the device's node. A value that may not change while the owner's tags are
// scanned is refused then (and read and thrown away by a load).
#pragma once

#include <memory>

#include "drivers/kit/settings/schema_prop.h"
#include "drivers/plc_protocols/drv_triconex_tcp/device_node.h"
#include "drivers/plc_protocols/drv_triconex_tcp/settings.h"

namespace nx::triconex {

class CTriconexChannelProp final : public kit::SchemaProp<TriconexChannelSettings> {
 public:
  CTriconexChannelProp(CTableObj* channel, CTriconexChannelProp* source);

 protected:
  std::uint32_t SummaryConditions(const TriconexChannelSettings& settings) const override {
    return settings.redundancy ? 1u : 0u;
  }
};

class CTriconexDeviceProp final : public kit::SchemaProp<TriconexDeviceSettings> {
 public:
  CTriconexDeviceProp(CTableObj* device, CTriconexDeviceProp* source);
  ~CTriconexDeviceProp() override;

  // Null for a settings object of no device.
  DeviceNode* Node() { return m_node.get(); }

 private:
  std::unique_ptr<DeviceNode> m_node;
};

// The node of the device, or null.
DeviceNode* NodeOf(CDevice* device);

}  // namespace nx::triconex
