// The Ethernet driver's fields of a scan tag record, kept in its driver area: the Modbus fields
// the kit's Modbus TCP channel object serves the record by, and what the Westronics register
// maps add to them. Where the tag is read is the family's (common/westronics/tag_placement.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "drivers/kit/modbus_tcp/modbus_tcp_fields.h"
#include "drivers/plc_protocols/common/westronics/address_check.h"

class CScanTag;

namespace nx::westronics_tcp {

// Zero bytes are the fields of a record never parsed.
struct TcpTagFields {
  modbus::ModbusTcpFields tcp;  // first: the channel object reads the record's fields as these
  std::uint8_t width = 0;       // of the register: 1, 16 or 32
  bool oneBy32Float = false;    // a Float in a 32-bit range, high word first
};
static_assert(offsetof(TcpTagFields, tcp) == 0);

TcpTagFields& FieldsOf(CScanTag& record);
const TcpTagFields& FieldsOf(const CScanTag& record);

// Stores the fields of a valid address in the record and places it.
void PlaceTag(const westronics::CheckedAddress& address, int deviceNumber, CScanTag& record);

}  // namespace nx::westronics_tcp
