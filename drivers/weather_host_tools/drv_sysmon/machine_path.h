// The machine part of a counter path, made from a device ID: two backslashes and the machine
// name in lower case, with "localhost" standing for this computer's own name.
#pragma once

#include "platform/mfc/cstring.h"

namespace nx::sysmon {

// "\\name" from the device ID: lower case; every "localhost" replaced by the computer's name
// (kept when the name cannot be read); the two backslashes added unless the ID has them. Any
// length of host name is kept whole.
CString BuildMachinePath(const CString& deviceId);

// The machine path and one backslash, put before a tag's address.
CString BuildMachinePrefix(const CString& deviceId);

}  // namespace nx::sysmon
