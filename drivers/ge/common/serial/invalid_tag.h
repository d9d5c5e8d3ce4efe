// A read the controller refused (an error reply): message 2501 names where the refused read
// started, once per tag until a good reply, and the read fails without counting against the
// device, which did answer.
#pragma once

#include "platform/win/types.h"

class CScanTag;

namespace nx::ge {

// The message ID every GE serial driver's string table holds for it.
inline constexpr UINT kGeSerialInvalidTag = 2501;

void FailGeSerialInvalidTag(CScanTag& record);

}  // namespace nx::ge
