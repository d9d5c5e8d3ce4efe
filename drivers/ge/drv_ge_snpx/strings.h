// IDs of the SNPX driver's own texts (strings.cpp); the framework's texts are named in
// drivers/vallib_3/framework_strings.h, the refused read's in drivers/ge/common/serial.
#pragma once

#include "platform/win/types.h"

namespace nx::ge::snpx::strings {

// The information block.
inline constexpr UINT kDriverName = 4500;
inline constexpr UINT kFamilyName = 4503;
// The device summary.
inline constexpr UINT kSummaryImportFile = 4501;
inline constexpr UINT kSummaryDescriptions = 4502;

}  // namespace nx::ge::snpx::strings
