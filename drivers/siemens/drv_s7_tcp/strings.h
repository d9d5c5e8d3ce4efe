// IDs of the Ethernet S7 driver's own texts (strings.cpp); the framework's texts are named in
// drivers/vallib_3/framework_strings.h.
#pragma once

#include "platform/win/types.h"

namespace nx::s7tcp::strings {

// The information block.
inline constexpr UINT kDriverName = 4500;
inline constexpr UINT kFamilyName = 4508;

// The device settings summary: its line break and its lines.
inline constexpr UINT kLineBreak = 4514;
inline constexpr UINT kSummaryPort = 4520;
inline constexpr UINT kSummaryLinkType = 4521;
inline constexpr UINT kSummaryRack = 4522;
inline constexpr UINT kSummarySlot = 4523;
inline constexpr UINT kSummaryMpiId = 4524;
inline constexpr UINT kSummaryLocalTsap = 4525;
inline constexpr UINT kSummaryRemoteTsap = 4526;
inline constexpr UINT kSummaryByteOrder = 4527;
inline constexpr UINT kLittle = 4528;
inline constexpr UINT kBig = 4529;

// A connection's adapter could not be bound.
inline constexpr UINT kBindFailed = 1503;

// A failed record: what failed, then why.
inline constexpr UINT kFrameErrors = 2500;
inline constexpr UINT kTransportError = 2501;
inline constexpr UINT kProtocolError = 2502;
inline constexpr UINT kDataAccessError = 2503;
inline constexpr UINT kNotResponding = 2504;
inline constexpr UINT kNetLinkError = 2506;
inline constexpr UINT kUnableToConnect = 2550;
inline constexpr UINT kUnableToAssociate = 2551;
inline constexpr UINT kUnableToRead = 2552;
inline constexpr UINT kUnableToWrite = 2553;

// The pages.
inline constexpr UINT kBlockSizeInUse = 4515;

// A refused address that other models take: their names, the device's model.
inline constexpr UINT kAddressOfOtherModels = 4791;

// What a device ID takes, under the ID field.
inline constexpr UINT kDeviceIdHint = 4790;

}  // namespace nx::s7tcp::strings
