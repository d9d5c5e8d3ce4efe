// The per-thread "last error" value that platform calls set when they fail.
#pragma once

#include "platform/win/types.h"

DWORD GetLastError();
void SetLastError(DWORD error);
