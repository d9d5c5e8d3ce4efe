// The request PDUs of the request worker: the read of a tag or block and the write of a tag,
// each built from the scan tag record and its driver fields.
#pragma once

#include <cstdint>
#include <optional>

#include "drivers/protocols/modbus/pdu.h"

class CScanTag;

namespace nx::modbus_tcp {

// The start and quantity a read of the record asks for (a block from its first active
// member; registers or coils). Records the expected byte count and coil count in its fields.
std::optional<modbus::Request> BuildReadRequest(CScanTag& record);

// The write of the record's write value. A bit inside a holding register written with
// function 6 or 16 needs the register's current value (`currentRegister`, as the register
// reads); nothing when it is missing or the value cannot be put on the wire.
std::optional<modbus::Request> BuildWriteRequest(CScanTag& record, std::optional<std::uint16_t> currentRegister);

// Whether the record's write is a bit of a holding register that must be read first.
bool NeedsReadModifyWrite(const CScanTag& record);

}  // namespace nx::modbus_tcp
