// The message a driver logs when drv_ParseTagAddress refuses a tag: "Address '<address>' is
// not valid on device '<device>'." (nx::framework_strings::kAddressNotValid).
#pragma once

#include "platform/win/types.h"

class CScanTag;

// A null address logs as empty.
void LogTagAddressNotValid(const CScanTag& record, const WCHAR* address);
