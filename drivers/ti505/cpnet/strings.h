// IDs of the 505 Ethernet driver's own texts (strings.cpp); the framework's texts are named in
// drivers/vallib_3/framework_strings.h.
#pragma once

#include "platform/win/types.h"

namespace nx::ti505::strings {

inline constexpr UINT kDriverName = 4500;
inline constexpr UINT kBindFailed = 1503;
// A CAMP error reply's code (2500-2516), a packed task's error, an extended code, and a force
// list's start address out of range.
inline constexpr UINT kBccMismatch = 2500;
inline constexpr UINT kInvalidTypeCharacter = 2501;
inline constexpr UINT kInvalidDataCharacter = 2502;
inline constexpr UINT kOddCharacterCount = 2503;
inline constexpr UINT kInvalidDeviceCode = 2504;
inline constexpr UINT kUnknownErrorCharacter = 2505;
inline constexpr UINT kWordCountMismatch = 2506;
inline constexpr UINT kInvalidMemoryAddress = 2507;
inline constexpr UINT kWriteNotPerformed = 2508;
inline constexpr UINT kInvalidCommandCode = 2509;
inline constexpr UINT kUnsupportedAddressClass = 2510;
inline constexpr UINT kTooManyWords = 2511;
inline constexpr UINT kCannotRead = 2512;
inline constexpr UINT kCannotWrite = 2513;
inline constexpr UINT kInputQueueFull = 2514;
inline constexpr UINT kOtherError = 2515;
inline constexpr UINT kNitpProtocolError = 2516;
inline constexpr UINT kTaskCodeError = 2517;
inline constexpr UINT kExtendedError = 2518;
inline constexpr UINT kForceListStartOutOfRange = 2519;
// The communications page of a device in use.
inline constexpr UINT kOnlyProtocolInUse = 4510;

// The device summary.
inline constexpr UINT kSummaryPort = 4501;
inline constexpr UINT kSummaryProtocol = 4502;
inline constexpr UINT kSummaryRequestSize = 4503;
inline constexpr UINT kSummaryWordBitOrder = 4504;
inline constexpr UINT kSummaryLoopAlarmBitOrder = 4505;
inline constexpr UINT kSummaryBitBase = 4506;
inline constexpr UINT kBitOneIsMsb = 4507;
inline constexpr UINT kBitOneIsLsb = 4508;
inline constexpr UINT kSummaryCampProtocol = 4509;
inline constexpr UINT kTi565Supported = 4511;
inline constexpr UINT kTi565NotSupported = 4512;

// What a device ID takes, under the ID field.
inline constexpr UINT kDeviceIdHint = 4790;

}  // namespace nx::ti505::strings
