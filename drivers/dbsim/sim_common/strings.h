// IDs of the texts both simulation drivers carry in their string tables (strings.cpp of each);
// the framework's texts are named in drivers/vallib_3/framework_strings.h.
#pragma once

#include "platform/win/types.h"

namespace nx::dbsim::strings {

// Messages.
inline constexpr UINT kNoDataFile = 2500;
inline constexpr UINT kDataFileNotUnique = 2501;
inline constexpr UINT kLoadFailed = 2502;  // "Could not load item state data. Reason: %s"
inline constexpr UINT kSaveFailed = 2503;  // "Could not save item state data. Reason: %s"
// The reason when a device for the file's records cannot be allocated.
inline constexpr UINT kNoDeviceMemory = 2504;

// The information block and the channel's settings summary.
inline constexpr UINT kDriverName = 4500;
inline constexpr UINT kPersistenceEnabled = 4501;   // "\r\nItem persistence: Enabled\r\n"
inline constexpr UINT kPersistenceDisabled = 4502;  // "\r\nItem persistence: Disabled\r\n"
inline constexpr UINT kPersistenceDataFile = 4503;  // "Item persistence data file: '%s'"

}  // namespace nx::dbsim::strings
