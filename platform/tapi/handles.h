// Numbers the provider hands out: line, call and application handles from one sequence,
// request IDs from another. Never 0, never negative as a LONG.
#pragma once

#include "platform/win/types.h"

namespace nx::tapi {

DWORD NextHandle();
LONG NextRequestID();

}  // namespace nx::tapi
