// The calling thread's identity: a number given to each thread on first use, never 0 and
// never given to another thread of the process.
#pragma once

#include "platform/win/types.h"

DWORD GetCurrentThreadId();
