// The driver hooks the SNP and SNPX drivers answer alike: the address check with its normal
// form, a tag's scan-tag fields, and the device ID rule.
#pragma once

#include "platform/mfc/cstring.h"

class CDevice;
class CScanTag;

namespace nx::ge {

// drv_IsAddressValid: the check code; on a valid address the text becomes its normal form.
int GeSerialIsAddressValid(CDevice* device, CString& address, int& dataType, int& access);

// drv_ParseTagAddress: 1 with the record placed, 0 with 2003 logged for an address that fails.
int GeSerialParseTagAddress(CScanTag* record);

// drv_IsDeviceIDValid.
int GeSerialIsDeviceIdValid(const WCHAR* modelName, const CString& deviceId);

}  // namespace nx::ge
