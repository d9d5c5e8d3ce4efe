// The Modbus requests of the serial driver's request cycle, built from a scan tag record: the
// read of a block or of a tag read on its own, the array read, the write of every data type
// (and the register read that starts a read-modify-write of a bit), each with what its answer
// must look like. The engine puts the RTU frame (or the Modbus TCP header) around them.
#pragma once

#include <cstdint>
#include <optional>

#include "drivers/modbus/drv_modbus_rtu/scan_fields.h"
#include "drivers/protocols/modbus/pdu.h"
#include "drivers/protocols/modbus/words.h"

class CScanTag;

namespace nx::modbus_rtu {

using nx::modbus::Request;

// The data order of the record's device: byte order (option bit 2), word order (bit 1) and
// double-word order (bit 7).
nx::modbus::WordOrder DataOrder(const ModbusTagFields& fields);

// The read of a block record, an "H"/"L" string tag or a packet. Remembers the expected byte
// count (and for coils the first coil and the count) in the record's fields. Nothing when the
// record asks for more than one request may carry.
std::optional<Request> BuildReadRequest(CScanTag& record);
// The read of an array tag.
std::optional<Request> BuildArrayReadRequest(CScanTag& record);

// Whether writing the record takes a read of its register first (a bit of a holding register
// written without a mask write).
bool NeedsReadModifyWrite(const CScanTag& record);
// That read: one register with the record's read function.
Request BuildRegisterRead(const CScanTag& record);

// The write of the record's write value. `registerValue`: for a read-modify-write, the
// register's value as read. Nothing when the value cannot go into one request.
std::optional<Request> BuildWriteRequest(const CScanTag& record, std::optional<std::uint16_t> registerValue);

}  // namespace nx::modbus_rtu
