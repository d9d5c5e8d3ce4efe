// IDs of the driver's own texts (strings.cpp); the framework's texts are its own.
#pragma once

#include "platform/win/types.h"

namespace nx::modbus_listen::strings {

// Messages.
inline constexpr UINT kAddressSizeChanged = 1502;

// The information block.
inline constexpr UINT kDriverName = 3506;
inline constexpr UINT kFamilyName = 4001;

// The channel settings summary.
inline constexpr UINT kCommunicationsTimeoutText = 3505;
inline constexpr UINT kRequestTimeoutText = 3508;

}  // namespace nx::modbus_listen::strings
