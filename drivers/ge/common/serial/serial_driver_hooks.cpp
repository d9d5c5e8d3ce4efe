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
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/tag_address_hooks.h"
#include "platform/mfc/cstring_view.h"

using nx::ge::CheckGeSerialAddress;

int drv_IsDeviceIDValid(CChannel*, const WCHAR* modelName, CString& deviceId, CString*) {
  return nx::ge::IsGeSerialDeviceIdValid(modelName != nullptr ? modelName : u"", ViewOf(deviceId)) ? 1 : 0;
}

namespace {

// The check of an address for the device's model.
auto CheckFor(CDevice* device) {
  return [device](std::u16string_view text, int& dataType, int& access, nx::ge::_tagGEADDRESS& address) {
    return CheckGeSerialAddress(device, text, dataType, access, address);
  };
}

}  // namespace

int drv_IsAddressValid(CDevice* device, CString& address, int& dataType, int& access) {
  return CheckTypedAddress<nx::ge::_tagGEADDRESS>(address, dataType, access, CheckFor(device), nx::ge::GeNormalForm);
}

int drv_ParseTagAddress(CScanTag* record) {
  return ParseStoredAddress<nx::ge::_tagGEADDRESS>(*record, CheckFor(record->device), nx::ge::PlaceGeSerialTag);
}

CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp* source) {
  return NewCustomProp<nx::ge::CGeSerialDeviceProp>(device, source, nx::ge::DeviceSummaryTexts());
}

int drv_AssignDevicePropSheet(CDriverPageEntry* entry) { return nx::ge::pages::AssignGeSerialDevicePage(entry); }
