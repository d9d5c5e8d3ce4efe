// IDs of the UPS driver's own texts (strings.cpp); the framework's texts are named in
// drivers/vallib_3/framework_strings.h.
#pragma once

#include "platform/win/types.h"

namespace nx::upsnet::strings {

// The adapter of the channel could not be bound.
inline constexpr UINT kBindFailed = 1502;
// The trap port could not be bound.
inline constexpr UINT kTrapPortFailed = 1508;

// Read failures of scalar tags and of table columns (blocks).
inline constexpr UINT kNoSuchName = 2505;
inline constexpr UINT kBlockNoSuchName = 2506;
inline constexpr UINT kTooLarge = 2507;
inline constexpr UINT kWrongMessage = 2510;
inline constexpr UINT kDataMismatch = 2511;
inline constexpr UINT kBadValue = 2512;
inline constexpr UINT kGeneralError = 2513;
inline constexpr UINT kBlockTooLarge = 2515;
inline constexpr UINT kBlockBadValue = 2516;
inline constexpr UINT kBlockWrongMessage = 2517;
inline constexpr UINT kBlockDataMismatch = 2518;
inline constexpr UINT kUnknownError = 2519;
inline constexpr UINT kBlockUnknownError = 2520;
inline constexpr UINT kBlockGeneralError = 2521;
inline constexpr UINT kNotSent = 2522;
inline constexpr UINT kBlockNotSent = 2523;

// Settings, the information block and the pages.
inline constexpr UINT kSummary = 4501;
inline constexpr UINT kDriverName = 4601;
inline constexpr UINT kFamilyName = 4602;
inline constexpr UINT kTcp = 4603;
inline constexpr UINT kUdp = 4604;
inline constexpr UINT kReadOnlyName = 4605;
inline constexpr UINT kReadWriteName = 4606;
inline constexpr UINT kRequestSizeRange = 4608;
inline constexpr UINT kTrue = 4609;
inline constexpr UINT kFalse = 4610;
inline constexpr UINT kGenerationFailed = 4611;
inline constexpr UINT kCommunityEmpty = 7000;
inline constexpr UINT kCommunityErrorCaption = 7001;

// What a device ID takes, under the ID field.
inline constexpr UINT kDeviceIdHint = 4790;

}  // namespace nx::upsnet::strings
