// IDs of the Idec driver's own texts (strings.cpp); the framework's texts are named in
// drivers/vallib_3/framework_strings.h.
#pragma once

#include "platform/win/types.h"

namespace nx::idec::strings {

inline constexpr UINT kBadAddress = 1500;
inline constexpr UINT kReadRefused = 1501;
inline constexpr UINT kWriteRefused = 1502;
inline constexpr UINT kNoDeviceResponding = 4505;
inline constexpr UINT kBadChecksum = 4507;
inline constexpr UINT kDriverName = 4509;
inline constexpr UINT kBadReply = 4519;

}  // namespace nx::idec::strings
