// Device IDs of Modbus Ethernet devices (drivers/kit/modbus_tcp/ethernet_device_id.h). A
// device whose ID names this computer is a local slave, served from the driver's own memory
// map instead of over the network.
#pragma once

#include <string>

#include "drivers/kit/modbus_tcp/ethernet_device_id.h"

namespace nx::modbus_tcp {

using modbus::DeviceId;
using modbus::kDefaultDeviceId;
using modbus::ParseDeviceId;

// What names this computer: its IPv4 address in dotted form and its host name.
struct LocalHost {
  std::u16string address;
  std::u16string name;
};

// Whether the host names this computer: an address starting with "127", a name containing
// "localhost" in any case, this computer's address, or its name in any case.
bool NamesThisComputer(const DeviceId& id, const LocalHost& local);

}  // namespace nx::modbus_tcp
