// Client tags against a slave device's image: a read turns the addressed coils or registers
// into the tag's value, a write turns the value into them. Registers are held as they travel
// (high byte first); 32-bit values follow the device's word orders, as the master sees them.
#pragma once

#include "drivers/modbus/drv_modbus_listen/addresses.h"
#include "drivers/modbus/drv_modbus_listen/image.h"
#include "drivers/protocols/modbus/words.h"
#include "drivers/vallib_3/tag_fields.h"

class CScanTag;

namespace nx::modbus_listen {

// What a tag keeps in its scan record.
struct SlaveTagFields {
  SlaveTagAddress address;
  bool firstWordLow = false;
  bool firstDwordLow = false;
};
static_assert(ScanTagFields<SlaveTagFields>);

inline SlaveTagFields& FieldsOf(CScanTag& record) { return TagFields<SlaveTagFields>(record); }

// The tag's value from the image into record.value (array elements into the tag's data);
// false when the image does not hold the whole value.
bool ReadTagValue(CScanTag& record, CModbusSlaveImage& image);
// The record's write value into the image, its addresses marked written; false when the value
// cannot be converted or the image does not hold the whole value.
bool WriteTagValue(CScanTag& record, CModbusSlaveImage& image);

}  // namespace nx::modbus_listen
