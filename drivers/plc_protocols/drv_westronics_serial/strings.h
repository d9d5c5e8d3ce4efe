// IDs of the driver's own texts (strings.cpp); the framework's texts are named in
// drivers/vallib_3/framework_strings.h.
#pragma once

#include "platform/win/types.h"

namespace nx::westronics_serial::strings {

// A read reply of another length: (received, expected).
inline constexpr UINT kBadLength = 2500;
// Refused block and array reads: (first, last, device); with the exception code after them.
inline constexpr UINT kBadBlockAddress = 1501;
inline constexpr UINT kBadArrayAddress = 1502;
inline constexpr UINT kBlockException = 2501;
// Refused writes and array reads: (address, device, exception code).
inline constexpr UINT kWriteException = 2502;
inline constexpr UINT kArrayException = 2503;

// An SM100's decimal placements: being read (device, first point, last point), not read
// (device).
inline constexpr UINT kReadingPlacements = 3509;
inline constexpr UINT kPlacementsNotRead = 2504;

// Settings text.
inline constexpr UINT kBlockSizes = 3500;
inline constexpr UINT kOneBy32 = 3507;
inline constexpr UINT kTwoBy16 = 3508;

// The driver's names.
inline constexpr UINT kDriverName = 4503;
inline constexpr UINT kFamilyName = 4504;

}  // namespace nx::westronics_serial::strings
