// IDs of the SNP driver's own texts (strings.cpp); the framework's texts are named in
// drivers/vallib_3/framework_strings.h, the refused read's in drivers/ge/common/serial.
#pragma once

#include "platform/win/types.h"

namespace nx::ge::snp::strings {

// The information block.
inline constexpr UINT kDriverName = 4505;
inline constexpr UINT kFamilyName = 4508;
// The device summary.
inline constexpr UINT kSummaryImportFile = 4506;
inline constexpr UINT kSummaryDescriptions = 4507;

}  // namespace nx::ge::snp::strings
