// Where a device's requests go (drivers/kit/modbus_tcp/ethernet_device_id.h), and the key of
// a mailbox device's image.
#pragma once

#include <string>

#include "drivers/kit/modbus_tcp/ethernet_device_id.h"

namespace nx::modbus_tcp {

using modbus::DeviceTarget;
using modbus::DottedAddress;
using modbus::ResolveDeviceTarget;

// "a.b.c.d.u": the key of a mailbox device's image.
std::u16string TargetText(const DeviceTarget& target);

}  // namespace nx::modbus_tcp
