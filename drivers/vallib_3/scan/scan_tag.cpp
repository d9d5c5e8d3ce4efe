/*
 * Looks up the device name of a record, empty without a device.
 */
#include "drivers/vallib_3/scan/scan_tag.h"

#include "common/contract/device.h"

void CScanTag::GetDeviceName(CString& name) const {
  name.Empty();
  if (device != nullptr) device->GetQualifiedName(name);
}
