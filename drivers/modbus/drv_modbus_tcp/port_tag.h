// The "PORT" tag: a device's port setting read and written as a tag, without device traffic.
#pragma once

class CScanTag;

namespace nx::modbus_tcp {

// A read completes with the device's port; a write stores the written value as the port.
void ServePortTag(CScanTag& record);

}  // namespace nx::modbus_tcp
