// What the driver knows of the server's channels and devices: their settings (the defaults
// while a record carries none of this driver's own) and this computer's names.
#pragma once

#include "drivers/modbus/drv_modbus_tcp/device_id.h"
#include "drivers/modbus/drv_modbus_tcp/settings.h"

class CChannel;
class CDevice;

namespace nx::modbus_tcp {

ChannelSettings ChannelSettingsOf(CChannel* channel);
// With the model's rules applied.
DeviceSettings DeviceSettingsOf(CDevice* device);
// The model of that name; "Modbus" for a name of none.
Model ModelNamed(const WCHAR* name);
Model ModelOf(CDevice* device);
// The port and protocol of a request to the device, for the model its tag was added with.
DeviceLink DeviceLinkOf(CDevice* device, Model model);

// This computer's IPv4 address (127.0.0.1 when it has none) and host name, found once.
const LocalHost& ThisComputer();

}  // namespace nx::modbus_tcp
