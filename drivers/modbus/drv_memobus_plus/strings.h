// IDs of the Memobus Plus driver's own texts (strings.cpp); the framework's texts (2001 to 2016)
// are its own, the network layer's are named in drivers/modbus/common/mbplus/messages.h.
#pragma once

#include "drivers/modbus/common/mbplus/messages.h"
#include "platform/win/types.h"

namespace nx::memobus_plus::strings {

using namespace nx::mbplus::messages;

// Messages.
// The netlib kind's global data warning has an ID of its own here.
inline constexpr UINT kGlobalDataDisabled = 2510;
inline constexpr UINT kMemobusAdapterNotOpened = 2511;

// The information block.
inline constexpr UINT kDriverName = 4500;

// The settings summary.
inline constexpr UINT kBlockSizes = 3500;
inline constexpr UINT kOneBasedAddressing = 3502;
inline constexpr UINT kZeroBasedAddressing = 3503;
inline constexpr UINT kFirstWordLow = 3504;
inline constexpr UINT kFirstWordHigh = 3505;

// What a device ID takes, under the ID field.
inline constexpr UINT kDeviceIdHint = 4790;

}  // namespace nx::memobus_plus::strings
