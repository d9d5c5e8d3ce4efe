/*
 * Checks an address against the device's model and then lays the tag out in its scan record.
 * Placement stores the fields first, then gives arrays and strings a read of their own and puts
 * other tags into a shared window.
 */
#include "drivers/ge/common/serial/tag_fields.h"

#include <algorithm>

#include "common/contract/device.h"
#include "drivers/ge/common/addressing/serial.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/tag_fields.h"

namespace nx::ge {

int CheckGeSerialAddress(CDevice* device, std::u16string_view text, int& dataType, int& access, _tagGEADDRESS& out) {
  // A missing device or model name is checked as an empty name.
  const WCHAR* model = device != nullptr ? device->GetModel() : nullptr;
  return CheckGeAddress(text, GeSerialDeviceOfModel(model != nullptr ? model : u""), dataType, access, out);
}

// The record's dataType must already hold the checked type, since both the fields and the size are
// taken from it.
void PlaceGeSerialTag(CScanTag& record, const _tagGEADDRESS& address, int deviceNumber) {
  SetTagFields(record, GeSerialScanFieldsOf(address, record.dataType));
  record.bitMask = address.bitMask > 0 ? static_cast<DWORD>(address.bitMask) : 0;
  if (address.IsArray()) {
    record.flags.isArray = true;
    // An address with 0 rows is stored as one row.
    record.arrayRows = static_cast<WORD>(std::max<std::uint32_t>(1, address.rows));
    record.arrayColumns = static_cast<WORD>(address.columns);
    kit::SetOwnRead(record, static_cast<int>(address.arraySize));
    return;
  }
  if (address.memoryType == kGeRString) {
    kit::SetOwnRead(record, address.stringLength);
    return;
  }
  const GeSerialPlacement place = GeSerialPlacementOf(address);
  // A discrete Boolean takes one byte of the block, the byte its bitMask is later tested against;
  // other tags take their type's size.
  const int size = address.discrete && record.dataType == DATATYPE_BOOLEAN
                       ? 1
                       : GetDataTypeSize(static_cast<DATATYPE>(record.dataType));
  const kit::BlockSpot spot{.key = GeSerialBlockKey(deviceNumber, address),
                            .blockStart = place.windowBase,
                            .offset = place.offsetInBlock,
                            .blockUnits = kGeSerialWindowBytes};
  kit::SetBlockFields(record, spot, kit::BlockArea{}, size, true);
}

GeSerialScanFields& FieldsOf(CScanTag& record) { return TagFields<GeSerialScanFields>(record); }
const GeSerialScanFields& FieldsOf(const CScanTag& record) { return TagFields<GeSerialScanFields>(record); }

}  // namespace nx::ge
