// IDs of the Toolbus driver's own texts (strings.cpp); the framework's texts are named in
// drivers/vallib_3/framework_strings.h. The end codes' messages (2501 to 2513) are those of
// drivers/omron_toyopuc_toshiba/common/fins/fins_end_codes.h.
#pragma once

#include "platform/win/types.h"

namespace nx::omron::toolbus::strings {

inline constexpr UINT kRunMode = 2514;
inline constexpr UINT kWriteChecksum = 2516;
inline constexpr UINT kReadChecksum = 2517;
inline constexpr UINT kDriverName = 4502;
inline constexpr UINT kSummaryRequestSize = 4503;
inline constexpr UINT kFamilyName = 4504;

// What a device ID takes, under the ID field.
inline constexpr UINT kDeviceIdHint = 4790;

}  // namespace nx::omron::toolbus::strings
