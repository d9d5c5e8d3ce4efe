// IDs of the driver's own texts (strings.cpp); the framework's texts are named in
// drivers/vallib_3/framework_strings.h, the pages' texts with the pages.
#pragma once

#include "platform/win/types.h"

namespace nx::udc_ser::strings {

// Refused block reads: (first, last, device); (first, last, device, exception code).
inline constexpr UINT kBadBlockAddress = 1501;
inline constexpr UINT kBlockException = 2501;
// A read reply of another length: (received, expected).
inline constexpr UINT kBadLength = 2500;
// Refused writes and reads of one tag: (address, device, exception code).
inline constexpr UINT kWriteException = 2502;
inline constexpr UINT kReadException = 2503;

// The driver's names.
inline constexpr UINT kDriverName = 3505;
inline constexpr UINT kFamilyName = 3506;

// Settings text.
inline constexpr UINT kZeroBased = 4501;
inline constexpr UINT kOneBased = 4502;
inline constexpr UINT kFirstWordLow = 4503;
inline constexpr UINT kFirstWordHigh = 4504;
inline constexpr UINT kBlockSizes = 4505;

}  // namespace nx::udc_ser::strings
