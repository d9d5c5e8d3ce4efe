// The request PDUs of the request worker: the read of a tag or block and the write of a tag,
// each built from the scan tag record and its driver fields.
#pragma once

#include <cstdint>
#include <optional>

#include "drivers/protocols/modbus/pdu.h"

class CScanTag;

namespace nx::modbus_tcp {

// The read of the record (a block from its first active member; registers or coils), with the
// start, quantity and expected byte count in its parameter words.
std::optional<modbus::Request> BuildReadRequest(CScanTag& record);

// The write of the record's write value. A bit inside a holding register written with
// function 6 or 16 needs the register's current value (`currentRegister`, as the register
// reads; modbus::NeedsReadBeforeWrite tells when); nothing when it is missing or the value
// cannot be put on the wire.
std::optional<modbus::Request> BuildWriteRequest(CScanTag& record, std::optional<std::uint16_t> currentRegister);

}  // namespace nx::modbus_tcp
