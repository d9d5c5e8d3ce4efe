// IDs of the serial driver's own texts (strings.cpp); the framework's texts are named in
// drivers/vallib_3/framework_strings.h.
#pragma once

#include "platform/win/types.h"

namespace nx::serlink::strings {

// The information block and the device checks.
inline constexpr UINT kDriverName = 4502;
inline constexpr UINT kFamilyName = 4506;
inline constexpr UINT kDeviceIdConflict = 4517;

}  // namespace nx::serlink::strings
