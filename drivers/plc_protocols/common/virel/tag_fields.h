// The controllers' fields of a scan tag and its place in the framework's read blocks. The
// Modbus fields come first, so that the Modbus TCP channel object serves the record; the
// family's own follow. Blocks never cross an element range's row: a row is one run of Modbus
// addresses, and a 32-bit counter row counts its registers four bytes each.
#pragma once

#include <cstdint>

#include "drivers/kit/blocks/block_placement.h"
#include "drivers/kit/modbus_tcp/modbus_tcp_fields.h"
#include "drivers/plc_protocols/common/virel/addresses.h"

class CScanTag;

namespace nx::virel {

struct VirelTagFields {
  modbus::ModbusTcpFields modbus;
  bool counter = false;    // a 32-bit counter register: four bytes an address
  bool writeOnly = false;  // reads cause no traffic
  std::uint8_t bit = 0;    // a counter's bit (0-31)
  StringMode stringMode = StringMode::None;
  std::uint8_t row = 0;
};

VirelTagFields& FieldsOf(CScanTag& record);
const VirelTagFields& FieldsOf(const CScanTag& record);

// Bytes an address of the record's area takes: 4 on counter rows, 2 for other registers.
std::uint32_t UnitBytes(const VirelTagFields& fields);

// The block area of a checked address: the device's block size for its area (half of it in
// 32-bit registers), keyed by area, counter and write-only.
kit::BlockArea BlockAreaOf(const VirelAddress& address);

// Fills the record from a checked address: its fields (with the device's word order and its
// unit), size, array dimensions, block key and offset, bit mask.
void PlaceVirelTag(const AddressCheck& check, bool firstWordLow, std::uint8_t unit, int deviceNumber, CScanTag& record);

}  // namespace nx::virel
