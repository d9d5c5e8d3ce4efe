// IDs of the FX Net driver's own texts (strings.cpp); the framework's texts are named in
// drivers/vallib_3/framework_strings.h.
#pragma once

#include "platform/win/types.h"

namespace nx::mitsubishi::strings {

inline constexpr UINT kInvalidRange = 1501;
inline constexpr UINT kBlockLengthMismatch = 2501;
inline constexpr UINT kErrorCode = 2502;
inline constexpr UINT kDriverName = 4601;
inline constexpr UINT kFamilyName = 4602;

}  // namespace nx::mitsubishi::strings
