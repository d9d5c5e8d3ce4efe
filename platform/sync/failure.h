// The failure paths of the Windows-shaped calls: record the cause as the thread's last error
// and give back the call's failure value.
#pragma once

#include "platform/win/last_error.h"

namespace nx::sync {

template <typename T>
T FailWith(DWORD error, T failureValue) {
  SetLastError(error);
  return failureValue;
}

}  // namespace nx::sync
