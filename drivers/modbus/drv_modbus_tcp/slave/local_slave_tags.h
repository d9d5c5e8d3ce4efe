// Reads and writes of local slave devices' tags, served from their unit's memory map through
// the same request PDUs and reply checks as a remote device's, so that values are encoded and
// decoded alike and the map's written flags and guards apply.
#pragma once

#include <cstdint>

#include "drivers/modbus/drv_modbus_tcp/slave/unit_maps.h"

class CScanTag;

namespace nx::modbus_tcp {

// Completes the record's read or write from the unit's map. After the device's communications
// time-out without a master's request, reads are invalidated and writes fail; with data bad
// until write, a read of anything no master or tag has written yet is invalidated.
void ServeFromUnit(modbus_slave::UnitMaps& maps, std::uint8_t unit, CScanTag& record);

// Fails the record's read or write (no map to serve it from).
void FailLocalRequest(CScanTag& record);

}  // namespace nx::modbus_tcp
