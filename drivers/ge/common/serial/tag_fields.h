// The GE serial drivers' address check on a device and a checked tag's place in its scan tag:
// its fields, and its block (a window of 64 registers or 128 bytes of one device's memory
// type), or a read of its own for an array or a string.
#pragma once

#include "drivers/ge/common/addressing/ge_address.h"
#include "drivers/ge/common/serial/scan_fields.h"

class CDevice;
class CScanTag;

namespace nx::ge {

// The check on the device's model (code 4 for a model name not in the list); `dataType` and
// `access` in and out, an array's type in its array form.
int CheckGeSerialAddress(CDevice* device, std::u16string_view text, int& dataType, int& access, _tagGEADDRESS& out);

// drv_ParseTagAddress's part after a good check: the fields, the data size and the block.
void PlaceGeSerialTag(CScanTag& record, const _tagGEADDRESS& address, int deviceNumber);

GeSerialScanFields& FieldsOf(CScanTag& record);
const GeSerialScanFields& FieldsOf(const CScanTag& record);

}  // namespace nx::ge
