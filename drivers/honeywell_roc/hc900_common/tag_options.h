// The option bits of a tag's Modbus fields as the controllers' drivers number them (the fields
// themselves are the Modbus TCP channel's, drivers/kit/modbus_tcp/modbus_tcp_fields.h), and the
// fields of a tag at an analysed address.
#pragma once

#include <cstdint>
#include <optional>

#include "drivers/honeywell_roc/hc900_common/address.h"
#include "drivers/kit/modbus_tcp/modbus_tcp_fields.h"

class CScanTag;

namespace nx::hc900 {

enum class TagOption : unsigned {
  FirstWordLow = 0,       // 32-bit values keep their low word in the first register
  OneBased = 1,           // addresses are shown one higher than on the wire
  ImageNotRead = 2,       // the register of a bit has not been read yet: a bit write reads it first
  ExceptionReported = 3,  // a device exception was logged; cleared by the next good reply
  FloatBoolean = 4,       // a Boolean held as an IEEE float in two holding registers
};

bool Option(const modbus::ModbusTcpFields& fields, TagOption option);
void SetOption(modbus::ModbusTcpFields& fields, TagOption option, bool on);

// The fields of a tag at the address: table, functions, wire address, bit, word order, unit 0,
// and every option bit as a newly parsed tag has it (its register not read yet, no exception
// reported).
modbus::ModbusTcpFields FieldsOf(const AnalysedAddress& address, bool firstWordLow);

// The part of a block key above the block's start that a driver numbers itself (a zone of its
// map that no block crosses), with that many parts per device; by default the table's.
struct BlockZone {
  std::uint32_t keyArea = 0;
  std::uint32_t areasPerDevice = 8;
};

// Stores the tag's fields in the record and places it: an array is read on its own; a value of
// a table goes in the device's block of that table (or zone) that holds its address (by the
// table's block size), read on its own where it would cross the block's end.
void PlaceTag(const AnalysedAddress& address, bool firstWordLow, int deviceNumber, CScanTag& record,
              std::optional<BlockZone> zone = std::nullopt);

}  // namespace nx::hc900
