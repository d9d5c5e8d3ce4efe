// Reads and writes of mailbox devices' tags, served from the device's image through the same
// request PDUs and value encodings as a remote device's tags, so that a master and the tags see
// the same registers in the same order.
#pragma once

#include "drivers/modbus/drv_modbus_tcp/slave/mailbox_table.h"

class CScanTag;

namespace nx::modbus_tcp {

// Completes the record's read from, or write into, the image of `entry`. A read of registers
// the image does not hold yet (no master has written that far), or of an unknown entry, fails;
// a write grows the image first.
void ServeFromImage(modbus_slave::MailboxTable& table, int entry, CScanTag& record);

}  // namespace nx::modbus_tcp
