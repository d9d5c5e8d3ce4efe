// The driver's own fields of a scan tag record, kept in the record's driver area: the Modbus
// fields that the kit's Modbus TCP channel object serves the record by, and what this driver's
// models, devices and address forms add to them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "drivers/kit/modbus_tcp/modbus_tcp_fields.h"
#include "drivers/modbus/drv_modbus_tcp/models.h"
#include "platform/win/types.h"

class CScanTag;

namespace nx::modbus_tcp {

struct TagFields {
  modbus::ModbusTcpFields tcp;  // first: the channel object reads the record's fields as these
  std::uint8_t model = 0;
  DeviceKind kind = DeviceKind::Remote;
  bool writeOnly = false;          // "W" addresses: written only, read back as last written
  std::uint8_t valueBytes = 2;     // register map models: the bytes of the one value each address holds
  std::uint8_t groupBits = 0;      // coil groups ("#n"): coils in the group
  std::uint8_t stringBytes = 0;    // strings: bytes of the text field
  bool stringLowFirst = false;     // "L" strings: the two bytes of every register swapped
  bool portTag = false;            // the "PORT" tag: the device's port setting
  bool deviceWrites = false;       // mailbox devices: writes go to the remote device
  std::int32_t mailboxEntry = -1;  // mailbox devices: the entry of the device's image
};
static_assert(offsetof(TagFields, tcp) == 0);

TagFields& FieldsOf(CScanTag& record);
const TagFields& FieldsOf(const CScanTag& record);

// The start of the block a record belongs to: the low 16 bits of its first block key.
inline std::uint16_t BlockStart(DWORD blockKey1) { return static_cast<std::uint16_t>(blockKey1 & 0xFFFF); }

}  // namespace nx::modbus_tcp
