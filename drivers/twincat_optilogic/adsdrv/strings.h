// IDs of the driver's own texts (strings.cpp); the framework's texts are its own.
#pragma once

#include "platform/win/types.h"

namespace nx::adsdrv::strings {

// The library binding.
inline constexpr UINT kUnableToLoad = 1500;
inline constexpr UINT kUnableToImport = 1501;
inline constexpr UINT kPortOpenFailed = 1502;

// The information block.
inline constexpr UINT kDriverName = 4601;

inline constexpr UINT kMemoryAllocationError = 6002;

}  // namespace nx::adsdrv::strings
