// IDs of the driver's own texts (strings.cpp); the framework's texts are named in
// drivers/vallib_3/framework_strings.h.
#pragma once

#include "platform/win/types.h"

namespace nx::ddelink::strings {

// Messages.
inline constexpr UINT kInitializeFailed = 1501;
inline constexpr UINT kConnectFailed = 2501;
inline constexpr UINT kDataError = 2502;
inline constexpr UINT kAdviseFailed = 2503;
inline constexpr UINT kLinkNotCreated = 2504;
inline constexpr UINT kReinitializeFailed = 2506;
inline constexpr UINT kDisconnected = 2507;
inline constexpr UINT kWriteFailed = 2508;
inline constexpr UINT kLowMemory = 2509;
inline constexpr UINT kServiceThreadLeft = 2510;
inline constexpr UINT kReinitialized = 5001;

// Texts.
inline constexpr UINT kDriverName = 4601;
inline constexpr UINT kSummaryCheckInterval = 4602;
inline constexpr UINT kSummaryInitialDelay = 4603;
inline constexpr UINT kAddressHint = 4650;
inline constexpr UINT kReinitializeTag = 4651;

}  // namespace nx::ddelink::strings
