// IDs of the example drivers' own texts (strings.cpp); the framework's texts are named in
// drivers/vallib_3/framework_strings.h.
#pragma once

#include "platform/win/types.h"

namespace nx::example::strings {

inline constexpr UINT kEthernetDriverName = 4000;
inline constexpr UINT kSerialDriverName = 4001;
inline constexpr UINT kBindFailed = 4002;

}  // namespace nx::example::strings
