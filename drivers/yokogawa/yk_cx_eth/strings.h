// IDs of the CX Ethernet driver's own texts (strings.cpp); the texts every recorder driver
// shares are named in drivers/yokogawa/common/recorder/recorder_strings.h.
#pragma once

#include "platform/win/types.h"

namespace nx::yokogawa::yk_cx_eth::strings {

inline constexpr UINT kDriverName = 4500;
// A write whose value no command carries: the tag's address and the device.
inline constexpr UINT kValueOutOfRange = 2715;

}  // namespace nx::yokogawa::yk_cx_eth::strings
