// The requests of the serial driver, built from a scan tag record: the read of a block (or of
// a tag read on its own), of an array, the register read that starts a bit write, and the
// write of every data type, each with what its reply must look like. The engine puts the RTU
// frame around them.
#pragma once

#include <cstdint>
#include <optional>

#include "drivers/protocols/modbus/pdu.h"

class CScanTag;

namespace nx::westronics_serial {

using nx::modbus::Request;

// The read the record asks for; remembers a coil read's first coil and count in the record's
// fields. Nothing when the record asks for what no request carries.
std::optional<Request> BuildReadRequest(CScanTag& record);

// The read of the one register whose bit the record writes.
Request BuildBitRead(const CScanTag& record);

// The write of the record's write value; `registerValue`, for a register bit, is the register's
// value as read; `placement` an SM100 point's decimal places. Nothing when the value has no
// encoding on the record's address.
std::optional<Request> BuildWriteRequest(CScanTag& record, std::optional<std::uint16_t> registerValue,
                                         std::uint16_t placement);

}  // namespace nx::westronics_serial
