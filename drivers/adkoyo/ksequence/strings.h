// IDs of the K-Sequence driver's own texts (strings.cpp); the framework's texts are named in
// drivers/vallib_3/framework_strings.h, the tag import's in drivers/adkoyo/common.
#pragma once

#include "platform/win/types.h"

namespace nx::ksequence::strings {

// The information block.
inline constexpr UINT kDriverName = 4601;
inline constexpr UINT kFamilyName = 4504;
// The device summary.
inline constexpr UINT kSummaryImportFile = 4501;
inline constexpr UINT kSummaryDescriptions = 4502;

}  // namespace nx::ksequence::strings
