// The requests of the UDC serial driver, built from a scan tag record: the read of a block (or
// of a tag read on its own), of an array, of a group block, the register read that starts a
// bit write, and the write of every data type, each with what its reply must look like. The
// engine puts the RTU frame around them.
#pragma once

#include <cstdint>
#include <optional>

#include "drivers/protocols/modbus/pdu.h"

class CScanTag;

namespace nx::udc_ser {

using nx::modbus::Request;

// The read the record asks for (a block, an array, a tag of its own). Remembers the byte count
// the reply must carry and, for coils, the first coil and the count, in the record's fields.
// Nothing when the record asks for what no request carries.
std::optional<Request> BuildReadRequest(CScanTag& record);

// The read of the one register whose bit the record writes.
std::optional<Request> BuildBitRead(const CScanTag& record);

// The write of the record's write value; `registerValue`, for a register bit, is the register's
// value as read. Nothing when the value has no encoding on the record's address.
std::optional<Request> BuildWriteRequest(CScanTag& record, std::optional<std::uint16_t> registerValue);

}  // namespace nx::udc_ser
