// IDs of the driver's own texts (strings.cpp); the framework's texts are named in
// drivers/vallib_3/framework_strings.h, the pages' texts with the pages.
#pragma once

#include "platform/win/types.h"

namespace nx::udc::strings {

// The channel object's messages: none; (device); (adapter); none.
inline constexpr UINT kNoClientTable = 1505;
inline constexpr UINT kNoSocket = 1504;
inline constexpr UINT kBindFailed = 1508;
inline constexpr UINT kLowResources = 1506;
// Refused reads: (device, first, last, code); (first, last, device); (first, last, device).
inline constexpr UINT kException = 2501;
inline constexpr UINT kBadAddress = 2502;
inline constexpr UINT kBadLength = 2503;
// A write the device refused: (address, device, exception code).
inline constexpr UINT kWriteException = 2504;

// Settings text.
inline constexpr UINT kBlockSizes = 4501;
inline constexpr UINT kFirstWordLow = 4502;
inline constexpr UINT kFirstWordHigh = 4503;
inline constexpr UINT kPortNumber = 4504;

// The driver's names.
inline constexpr UINT kDriverName = 4505;
inline constexpr UINT kFamilyName = 4506;

// What a device ID takes, under the ID field.
inline constexpr UINT kDeviceIdHint = 4790;

}  // namespace nx::udc::strings
