// Serving one Modbus request PDU from one unit's memory map, under the guard of the area the
// function reads or writes. Remote masters and the tags of local slave devices both go through
// here, so that both see the same checks and written flags.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "drivers/modbus/drv_modbus_tcp/slave/unit_maps.h"
#include "drivers/protocols/modbus/server.h"

namespace nx::modbus_slave {

// Where the write functions store: masters write coils and holding registers; a local slave
// tag also writes its discrete inputs and input registers with the same functions.
struct WriteTargets {
  Table bits = Table::Coils;                  // functions 5 and 15
  Table registers = Table::HoldingRegisters;  // functions 6, 16 and 22
};

// Functions 1 to 6, 15, 16, 22 and 8 (sub-function 0) are served; any other function gets
// exception 1. Quantities up to 2000 bits, 125 registers read and 124 written; a quantity of 0
// is answered with nothing; a quantity too large or a range beyond the area gives exception 2.
// Every coil and register written gets its written flag. Returns the reply's length, 0 for an
// empty request.
std::size_t ServeFromUnitMap(UnitMaps& maps, UnitMap& map, std::span<const std::uint8_t> request,
                             modbus::ReplyPdu& reply, const WriteTargets& targets = {});

}  // namespace nx::modbus_slave
