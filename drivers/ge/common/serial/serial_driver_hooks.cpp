// The hooks the SNP and SNPX modules answer alike, built into each: the address check with its
// normal form, a tag's scan-tag fields, the device ID rule, the device settings and their page.
#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "drivers/ge/common/serial/device_id.h"
#include "drivers/ge/common/serial/pages/settings_page.h"
#include "drivers/ge/common/serial/serial_driver.h"
#include "drivers/ge/common/serial/tag_fields.h"
#include "drivers/vallib_3/custom_props.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/scan_tag.h"
#include "drivers/vallib_3/tag_address_log.h"
#include "platform/mfc/cstring_view.h"

using nx::ge::CheckGeSerialAddress;

int drv_IsDeviceIDValid(CChannel*, const WCHAR* modelName, CString& deviceId, CString*) {
  return nx::ge::IsGeSerialDeviceIdValid(modelName != nullptr ? modelName : u"", ViewOf(deviceId)) ? 1 : 0;
}

int drv_IsAddressValid(CDevice* device, CString& address, int& dataType, int& access) {
  nx::ge::_tagGEADDRESS parsed;
  const int code = CheckGeSerialAddress(device, ViewOf(address), dataType, access, parsed);
  if (code == kAddressValid) address = CString(nx::ge::GeNormalForm(parsed).c_str());
  return code;
}

int drv_ParseTagAddress(CScanTag* record) {
  CDevice* device = record->device;
  int dataType = record->dataType;
  int access = record->access;
  const CString address(record->tag->GetAddress());
  nx::ge::_tagGEADDRESS parsed;
  if (CheckGeSerialAddress(device, ViewOf(address), dataType, access, parsed) != kAddressValid) {
    LogTagAddressNotValid(*record, address);
    return 0;
  }
  record->dataType = static_cast<DATATYPE>(dataType);
  nx::ge::PlaceGeSerialTag(*record, parsed, device != nullptr ? device->GetDriverNum() : -1);
  return 1;
}

CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp* source) {
  return NewCustomProp<nx::ge::CGeSerialDeviceProp>(device, source, nx::ge::DeviceSummaryTexts());
}

int drv_AssignDevicePropSheet(CDriverPageEntry* entry) { return nx::ge::pages::AssignGeSerialDevicePage(entry); }
