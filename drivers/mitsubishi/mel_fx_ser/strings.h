// IDs of the FX programming-port driver's own texts (strings.cpp); the framework's texts are
// named in drivers/vallib_3/framework_strings.h.
#pragma once

#include "platform/win/types.h"

namespace nx::mitsubishi::fx_ser::strings {

inline constexpr UINT kBlockLengthMismatch = 2501;
inline constexpr UINT kDriverName = 4501;
inline constexpr UINT kFamilyName = 4502;

}  // namespace nx::mitsubishi::fx_ser::strings
