// IDs of the CCM driver's own texts (strings.cpp); the framework's texts are named in
// drivers/vallib_3/framework_strings.h.
#pragma once

#include "platform/win/types.h"

namespace nx::ge::ccm::strings {

// The information block.
inline constexpr UINT kDriverName = 3000;
inline constexpr UINT kFamilyName = 4504;
// Refused and garbled requests, logged once per tag until it succeeds again.
inline constexpr UINT kWriteInvalid = 2501;
inline constexpr UINT kReadInvalid = 2502;
inline constexpr UINT kBlockInvalid = 2503;
inline constexpr UINT kWriteFraming = 2504;
inline constexpr UINT kReadFraming = 2505;
inline constexpr UINT kBlockFraming = 2506;

}  // namespace nx::ge::ccm::strings
