// IDs of the PPI driver's own texts (strings.cpp); the framework's texts are named in
// drivers/vallib_3/framework_strings.h.
#pragma once

#include "platform/win/types.h"

namespace nx::s7ppi::strings {

// The engine's messages.
inline constexpr UINT kBlockOutOfRange = 2501;

// The channel settings and the device ID check.
inline constexpr UINT kMasterIdSummary = 4500;
inline constexpr UINT kMasterIdConflictsWithDevice = 4506;
inline constexpr UINT kDeviceIdConflictsWithMaster = 4507;

// The information block.
inline constexpr UINT kDriverName = 4505;
inline constexpr UINT kFamilyName = 4508;

}  // namespace nx::s7ppi::strings
