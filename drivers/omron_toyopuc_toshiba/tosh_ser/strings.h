// IDs of the Toshiba serial driver's own texts (strings.cpp); the framework's texts are named in
// drivers/vallib_3/framework_strings.h.
#pragma once

#include "platform/win/types.h"

namespace nx::toshiba::serial::strings {

// An error answer naming a register the device does not have.
inline constexpr UINT kBadAddressInBlock = 2500;
inline constexpr UINT kDriverName = 4600;
inline constexpr UINT kFamilyName = 4601;

}  // namespace nx::toshiba::serial::strings
