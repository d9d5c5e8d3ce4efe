// Finding the device and the driver above a record: tags and tag tables reach their driver
// through the device that owns them and that device's channel.
#pragma once

class CChannel;
class CDevice;
class CDriver;
class CTableObj;

namespace nx::model {

// The record itself when it is a device, else the first owner above it that is; null when
// there is none.
CDevice* DeviceAtOrAbove(CTableObj* record);
// The driver bound to the device's channel; null without a device, a channel or a driver.
CDriver* DriverOf(CDevice* device);
// The driver bound to the channel; null for a null channel.
CDriver* DriverOf(CChannel* channel);

}  // namespace nx::model
