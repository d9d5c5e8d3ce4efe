// IDs of the 3964R driver's own texts (strings.cpp); the framework's texts are named in
// drivers/vallib_3/framework_strings.h.
#pragma once

#include "platform/win/types.h"

namespace nx::s5_3964r::strings {

// The channel's messages.
inline constexpr UINT kReadError = 2501;
inline constexpr UINT kWriteError = 2502;
inline constexpr UINT kBadBlock = 2503;

// The settings' summary.
inline constexpr UINT kUsingBcc = 4501;
inline constexpr UINT kNotUsingBcc = 4502;
inline constexpr UINT kCpuNumber = 4503;
inline constexpr UINT kNoCpuNumber = 4504;
inline constexpr UINT kHandshakeByte = 4505;
inline constexpr UINT kHandshakeBit = 4506;
inline constexpr UINT kNoHandshake = 4507;
inline constexpr UINT kReversed = 4508;
inline constexpr UINT kNotReversed = 4509;
inline constexpr UINT kFullLengthStrings = 4510;
inline constexpr UINT kTerminatedStrings = 4511;
inline constexpr UINT kNullReplacement = 4512;

// The information block.
inline constexpr UINT kDriverName = 4601;
inline constexpr UINT kFamilyName = 4602;

// The pages' messages.
inline constexpr UINT kCpuNumberRange = 5001;
inline constexpr UINT kHandshakeByteRange = 5002;
inline constexpr UINT kHandshakeBitRange = 5003;

}  // namespace nx::s5_3964r::strings
