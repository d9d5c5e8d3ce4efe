// IDs of the driver's own texts (strings.cpp); the framework's texts are named in
// drivers/vallib_3/framework_strings.h, the Modbus TCP channel object's in
// drivers/kit/modbus_tcp/modbus_tcp_dialect.h (tcp_message), whose IDs this driver keeps.
#pragma once

#include "platform/win/types.h"

namespace nx::westronics_tcp::strings {

// The driver's start and stop.
inline constexpr UINT kStarted = 3500;
inline constexpr UINT kStopped = 3501;

// Settings text.
inline constexpr UINT kBlockSizes = 4501;
inline constexpr UINT kPortNumber = 4511;
inline constexpr UINT kOneBy32 = 4516;
inline constexpr UINT kTwoBy16 = 4518;

// Under the device ID field.
inline constexpr UINT kDeviceIdHint = 4790;

// The driver's names.
inline constexpr UINT kDriverName = 4513;
inline constexpr UINT kFamilyName = 4520;

}  // namespace nx::westronics_tcp::strings
