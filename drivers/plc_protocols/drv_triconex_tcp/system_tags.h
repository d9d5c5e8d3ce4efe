// The system tags a device's tag generation may add: a Tricon's own status words and bits (its
// calendar, its first chassis and the chassis's sixteen slots; 94 tags under "TriconSystem"),
// and the driver's four network status tags under "DriverSystem".
#pragma once

#include "platform/mfc/cstring.h"

namespace nx::kit {
class TagBuilder;
}

namespace nx::triconex {

inline constexpr int kDeviceSystemTagCount = 94;

// A generated tag of the element at `offset` of `bin` ("bb:oooo"), of the bin's data type and
// access, scanned every 100 ms and not scaled.
void AddBinTag(kit::TagBuilder& builder, const CString& group, const CString& name, int bin, int offset,
               const CString& description);

void AddDeviceSystemTags(kit::TagBuilder& builder);
void AddDriverSystemTags(kit::TagBuilder& builder);

}  // namespace nx::triconex
