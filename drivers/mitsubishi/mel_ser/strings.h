// IDs of the serial MELSEC driver's own texts (strings.cpp); the framework's texts are named in
// drivers/vallib_3/framework_strings.h.
#pragma once

#include "platform/win/types.h"

namespace nx::mitsubishi::strings {

inline constexpr UINT kBlockDeactivated = 1503;
inline constexpr UINT kBlockLengthMismatch = 2501;
inline constexpr UINT kErrorCode = 2502;
inline constexpr UINT kNetworkNumberProblem = 2503;
inline constexpr UINT kPcNumberProblem = 2504;
inline constexpr UINT kDriverName = 4600;
inline constexpr UINT kSummaryNetwork = 4601;
inline constexpr UINT kSummaryPc = 4602;
inline constexpr UINT kSummaryFirstWordLow = 4603;
inline constexpr UINT kEnabled = 4604;
inline constexpr UINT kDisabled = 4605;
inline constexpr UINT kFamilyName = 4606;
inline constexpr UINT kPcNumberRange = 4700;

}  // namespace nx::mitsubishi::strings
