// The current time as COM hands it to clients.
#pragma once

#include "platform/win/time.h"

// The wall clock's current UTC time (platform/win/clock.h); E_INVALIDARG for null.
HRESULT CoFileTimeNow(FILETIME* now);
