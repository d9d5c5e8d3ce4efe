// Tag addresses of the Modbus Ethernet driver: the shared address text grammar checked against
// this driver's models, areas, data types, access and ranges, the normal form it shows, and
// where a valid tag sits in the framework's read blocks.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "common/values/datatype.h"
#include "drivers/modbus/drv_modbus_tcp/settings.h"
#include "drivers/modbus/drv_modbus_tcp/tag_fields.h"
#include "platform/mfc/cstring.h"

class CScanTag;

namespace nx::modbus_tcp {

struct AddressCheck {
  int code = 0;        // an address check code of driver_hooks.h
  CString normalForm;  // when valid
  TagFields fields;    // when valid
  bool isArray = false;
  WORD rows = 0;
  WORD columns = 0;
  std::uint8_t keyArea = 0;  // the area code of the block key (register map models: the value class)
};

// What the check needs of the device.
struct DeviceContext {
  Model model = Model::Modbus;
  DeviceKind kind = DeviceKind::Remote;
  DeviceSettings settings;       // with the model rules applied
  bool autoOutputCoils = false;  // short numbers (1 to 9999 in up to four digits) are output coils
};

// Checks `text` (trimmed, not empty). `dataType` comes as the base type of an array tag, or
// -1 for the default, and leaves as the type the tag gets; `access` likewise (-1: the
// driver chooses).
AddressCheck CheckAddress(const CString& text, const DeviceContext& device, int& dataType, int& access);

// The framework's placement of a checked tag: its size, block keys and offset.
void PlaceInBlocks(const AddressCheck& check, DATATYPE dataType, const DeviceSettings& settings, int deviceNumber,
                   CScanTag& record);

}  // namespace nx::modbus_tcp
