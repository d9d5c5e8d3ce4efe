// The driver's Modbus server as the driver's hooks see it: its data prepared and the server
// started with the driver, the server restarted when its global settings change, all stopped
// with the driver, and fed by the tags of its local slave and mailbox devices. One per driver;
// the hooks call these from the framework's threads.
#pragma once

#include <cstdint>

class CScanTag;

namespace nx::modbus_tcp {

// Prepares the maps and mailbox table and, when the driver's EnableSlave value is on, starts
// the server on the driver-global protocol and port (1502 when it cannot).
void StartDriverSlave();
// Stops the server and frees the maps and mailbox table. The request workers must be gone.
void StopDriverSlave();

// Stops the server (3521) and starts it again on the driver-global protocol and port (3520, or
// 1502 when it cannot). The maps and images stay as they are.
void RestartSlaveServer();

// A master or a device counts as having used the unit's map now.
void NoteUnitAccess(std::uint8_t unit);

// A tag of the record's device was parsed: a local slave device's unit counts as accessed now;
// a mailbox device gets its image (and the server turns to mailbox mode), which the record
// remembers.
void NoteParsedTag(CScanTag& record);

// Serve a read or write of a local slave device's tag from its unit's map, or of a mailbox
// device's tag from its image, and complete it.
void ServeLocalSlaveTag(CScanTag& record);
void ServeMailboxTag(CScanTag& record);

}  // namespace nx::modbus_tcp
