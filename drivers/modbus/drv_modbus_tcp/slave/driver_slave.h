// The driver's Modbus server as the driver's hooks see it: prepared and started with the
// driver, stopped with it, and fed by the tags of its local slave and mailbox devices. One per
// driver; the hooks call these from the framework's threads.
#pragma once

class CDevice;
class CScanTag;

namespace nx::modbus_tcp {

enum class DeviceKind : int;

// Prepares the maps and mailbox table and, when the driver's EnableSlave value is on, starts
// the server on the driver-global protocol and port (1502 when it cannot).
void StartDriverSlave();
// Stops the server and frees the maps and mailbox table. The request workers must be gone.
void StopDriverSlave();

// A tag of `device` was parsed: a local slave device's unit counts as accessed now and as in
// use; a mailbox device gets its image (and the server turns to mailbox mode).
void NoteParsedTag(DeviceKind kind, CDevice* device);

// Serves a read or write of a local slave device's tag from its unit's map and completes it.
void ServeLocalSlaveTag(CScanTag& record);

}  // namespace nx::modbus_tcp
