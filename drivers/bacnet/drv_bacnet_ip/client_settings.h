// What a device client binds and sends by, taken afresh before each batch: the device's ID,
// BACnet settings and time-outs, and its channel's port, network number and foreign-device
// registration.
#pragma once

#include <cstdint>
#include <optional>

#include "drivers/bacnet/drv_bacnet_ip/channel_prop.h"
#include "drivers/bacnet/drv_bacnet_ip/device_client.h"

class CDevice;

namespace nx::bacnet {

// `broadcast` is the directed broadcast address of the channel's adapter, when it has one.
ConnectionSettings ClientSettingsOf(CDevice& device, const BacnetChannelSettings& channel,
                                    std::optional<std::uint32_t> broadcast);

// The device's BACnet settings; the defaults for a device without them.
BacnetDeviceSettings DeviceSettingsOf(CDevice& device);

}  // namespace nx::bacnet
