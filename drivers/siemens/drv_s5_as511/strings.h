// IDs of the programming-port driver's own texts (strings.cpp); the framework's texts are
// named in drivers/vallib_3/framework_strings.h.
#pragma once

#include "platform/win/types.h"

namespace nx::s5_as511::strings {

// The channel's messages.
inline constexpr UINT kConfigurationFailed = 2501;
inline constexpr UINT kWrongLength = 2502;
inline constexpr UINT kReadBlockUndefined = 2507;
inline constexpr UINT kWriteBlockUndefined = 2508;

// The information block.
inline constexpr UINT kDriverName = 4601;
inline constexpr UINT kFamilyName = 4602;

}  // namespace nx::s5_as511::strings
