// System error codes (GetLastError values) for the errno values of serial I/O.
#pragma once

#include "platform/win/types.h"

namespace nx::serial {

// 0 stays ERROR_SUCCESS; values without a closer counterpart give ERROR_GEN_FAILURE.
DWORD ErrorFromErrno(int error);

}  // namespace nx::serial
