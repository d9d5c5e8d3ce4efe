// The system error number (GetLastError value) that stands for a POSIX errno value, so that
// file errors carry the numbers the code above and its messages expect.
#pragma once

#include "platform/win/types.h"

namespace nx::files {

// Values without a closer match become ERROR_GEN_FAILURE.
DWORD OsErrorFromErrno(int error);

}  // namespace nx::files
