// IDs of the Toshiba Ethernet driver's own texts (strings.cpp); the framework's texts are named
// in drivers/vallib_3/framework_strings.h.
#pragma once

#include "platform/win/types.h"

namespace nx::toshiba::eth::strings {

inline constexpr UINT kBindFailed = 1503;
// An error answer to a read, once a tag until one of its requests succeeds.
inline constexpr UINT kDeviceErrorCode = 2500;
// An error answer naming a register the device does not have.
inline constexpr UINT kBadAddressInBlock = 2502;
inline constexpr UINT kDriverName = 4500;
inline constexpr UINT kSummaryPort = 4501;
inline constexpr UINT kFamilyName = 4504;
inline constexpr UINT kDeviceIdHint = 4790;

}  // namespace nx::toshiba::eth::strings
