/*
 * Answers the address and device ID hooks by handing the work to the shared GE check and placement
 * functions.
 */
#include "drivers/ge/common/serial/serial_hooks.h"

#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "drivers/ge/common/serial/device_id.h"
#include "drivers/ge/common/serial/tag_fields.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/scan_tag.h"
#include "drivers/vallib_3/tag_address_log.h"
#include "platform/mfc/cstring_view.h"

namespace nx::ge {

int GeSerialIsAddressValid(CDevice* device, CString& address, int& dataType, int& access) {
  _tagGEADDRESS parsed;
  const int code = CheckGeSerialAddress(device, ViewOf(address), dataType, access, parsed);
  // A rejected address keeps the text as it was entered.
  if (code == kAddressValid) address = CString(GeNormalForm(parsed).c_str());
  return code;
}

int GeSerialParseTagAddress(CScanTag* record) {
  CDevice* device = record->device;
  // The check changes its type and access arguments, so it works on copies and a failed check
  // leaves the record untouched.
  int dataType = record->dataType;
  int access = record->access;
  const CString address(record->tag->GetAddress());
  _tagGEADDRESS parsed;
  if (CheckGeSerialAddress(device, ViewOf(address), dataType, access, parsed) != kAddressValid) {
    LogTagAddressNotValid(*record, address);
    return 0;
  }
  // The checked type must be stored before PlaceGeSerialTag, which reads record->dataType for the
  // 32-bit flag and the data size.
  record->dataType = static_cast<DATATYPE>(dataType);
  PlaceGeSerialTag(*record, parsed, device != nullptr ? device->GetDriverNum() : -1);
  return 1;
}

int GeSerialIsDeviceIdValid(const WCHAR* modelName, const CString& deviceId) {
  return IsGeSerialDeviceIdValid(modelName != nullptr ? modelName : u"", ViewOf(deviceId)) ? 1 : 0;
}

}  // namespace nx::ge
