// IDs of the driver's own texts (strings.cpp); the framework's texts (2001 to 2016) are its own.
#pragma once

#include "drivers/modbus/common/serial_texts.h"
#include "platform/win/types.h"

namespace nx::modbus_rtu::strings {

// The tag import's, the settings summary's and the pages' shared texts are those of the serial
// drivers (serial_texts.h).
using namespace nx::modbus_serial::strings;

// Messages.
inline constexpr UINT kBadBlockAddress = 1501;
inline constexpr UINT kBadArray = 1502;
inline constexpr UINT kBlockException = 2501;
inline constexpr UINT kWriteException = 2502;
inline constexpr UINT kReadException = 2503;
inline constexpr UINT kOmniBufferMemory = 2510;
inline constexpr UINT kOmniNoArchiveData = 2511;
inline constexpr UINT kOmniWriteTruncated = 2512;
inline constexpr UINT kOmniPacketLimit = 2513;
inline constexpr UINT kOmniPathTooLong = 2514;
inline constexpr UINT kOmniFileWrite = 2515;
inline constexpr UINT kOmniFileOpen = 2516;
inline constexpr UINT kOmniPathOutsideFolder = 2520;
inline constexpr UINT kWriteUnexpected = 2522;
inline constexpr UINT kReadUnexpected = 2523;
inline constexpr UINT kBlockUnexpected = 2524;

// The information block.
inline constexpr UINT kDriverName = 4503;
inline constexpr UINT kFamilyName = 4504;

// The settings summary.
inline constexpr UINT kFunction05 = 3518;
inline constexpr UINT kFunction15Only = 3519;
inline constexpr UINT kTcpFraming = 3520;
inline constexpr UINT kNoTcpFraming = 3521;
inline constexpr UINT kDeactivateOnIllegal = 3522;
inline constexpr UINT kKeepOnIllegal = 3523;
inline constexpr UINT kLeadingBytes = 3524;
inline constexpr UINT kTrailingBytes = 3525;
inline constexpr UINT kRejectionOn = 3526;
inline constexpr UINT kRejectionOff = 3527;

}  // namespace nx::modbus_rtu::strings
