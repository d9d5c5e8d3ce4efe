// The address hooks both example drivers define, over the same grammar: drv_IsAddressValid
// (the normal form written back) and drv_ParseTagAddress (the tag placed in its block).
#pragma once

#include "platform/mfc/cstring.h"

class CScanTag;

namespace nx::example {

int CheckTagAddress(CString& address, int& dataType, int& access);
int ParseRegisterTag(CScanTag* record);

}  // namespace nx::example
