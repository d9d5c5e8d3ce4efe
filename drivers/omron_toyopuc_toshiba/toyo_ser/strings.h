// IDs of the Toyopuc serial driver's own texts (strings.cpp); the framework's texts are named in
// drivers/vallib_3/framework_strings.h.
#pragma once

#include "platform/win/types.h"

namespace nx::toyopuc::serial::strings {

// A block read the controller answered with error code 0x3F (no such address).
inline constexpr UINT kBadAddressInBlock = 1502;
// The information block.
inline constexpr UINT kDriverName = 3000;
inline constexpr UINT kFamilyName = 4502;
// The statistics tags' names without their "_", in the order of their numbers (46001 on).
inline constexpr UINT kFirstStatisticName = 4601;

}  // namespace nx::toyopuc::serial::strings
