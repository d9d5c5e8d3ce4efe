// IDs of the driver's own texts (strings.cpp); the framework's texts are named in
// drivers/vallib_3/framework_strings.h.
#pragma once

#include "platform/win/types.h"

namespace nx::modbus_tcp::strings {

// Messages.
inline constexpr UINT kWinsockInitFailed = 1500;
inline constexpr UINT kWinsockStartFailed = 1501;
inline constexpr UINT kSlaveStartFailed = 1502;
inline constexpr UINT kUndefinedMailbox = 1504;
inline constexpr UINT kUnsupportedMailboxRequest = 1505;
inline constexpr UINT kMailboxAllocation = 1506;
inline constexpr UINT kSocketFailed = 1507;
inline constexpr UINT kBindFailed = 1508;
inline constexpr UINT kBadArray = 1509;
inline constexpr UINT kBadBlockAddress = 1510;
inline constexpr UINT kSlaveStopFailed = 1511;
inline constexpr UINT kResolveFailed = 1512;
inline constexpr UINT kReadException = 2500;
inline constexpr UINT kWrongFunction = 2501;
inline constexpr UINT kBadLength = 2502;
inline constexpr UINT kImportLowMemory = 2503;
inline constexpr UINT kImportFileException = 2504;
inline constexpr UINT kImportBadField = 2505;
inline constexpr UINT kImportDescriptionTruncated = 2506;
inline constexpr UINT kImportNameChanged = 2507;
inline constexpr UINT kImportUnsupportedType = 2508;
inline constexpr UINT kWriteException = 2509;
inline constexpr UINT kStarted = 3500;
inline constexpr UINT kStopped = 3501;
inline constexpr UINT kImportingFile = 3502;
inline constexpr UINT kServerStarting = 3520;
inline constexpr UINT kServerStopping = 3521;

// The information block and the model records.
inline constexpr UINT kDriverName = 4513;
inline constexpr UINT kFamilyName = 4518;
inline constexpr UINT kRemoteToSlave = 4527;
inline constexpr UINT kSlaveToRemote = 4528;
inline constexpr UINT kDefaultDeviceId = 4531;

// Description texts of the channel and device settings.
inline constexpr UINT kSocketsPerDevice = 4516;
inline constexpr UINT kSharedSocket = 4517;
inline constexpr UINT kPortNumber = 4511;
inline constexpr UINT kIpProtocol = 4506;
inline constexpr UINT kDataAccessOptions = 2519;
inline constexpr UINT kZeroBasedAddressing = 4502;
inline constexpr UINT kOneBasedAddressing = 4503;
inline constexpr UINT kZeroBasedBits = 4512;
inline constexpr UINT kOneBasedBits = 4526;
inline constexpr UINT kMaskWrites = 4514;
inline constexpr UINT kNoMaskWrites = 4515;
inline constexpr UINT kFunction06 = 3508;
inline constexpr UINT kFunction16Only = 3509;
inline constexpr UINT kFunction05 = 3510;
inline constexpr UINT kFunction15Only = 3511;
inline constexpr UINT kMailboxPrivileges = 4507;
inline constexpr UINT kDataEncodingOptions = 2518;
inline constexpr UINT kModbusByteOrder = 3506;
inline constexpr UINT kSwappedByteOrder = 3507;
inline constexpr UINT kFirstWordLow = 4504;
inline constexpr UINT kFirstWordHigh = 4505;
inline constexpr UINT kFirstDwordLow = 3516;
inline constexpr UINT kFirstDwordHigh = 3517;
inline constexpr UINT kModiconBits = 4524;
inline constexpr UINT kNoModiconBits = 4525;
inline constexpr UINT kBlockSizes = 4501;
inline constexpr UINT kBlockStringReads = 4529;
inline constexpr UINT kNoBlockStringReads = 4530;
inline constexpr UINT kBadUntilWrite = 3522;
inline constexpr UINT kGoodOnStartup = 3523;
inline constexpr UINT kCommTimeout = 3505;
inline constexpr UINT kImportFileName = 4519;
inline constexpr UINT kShowDescriptions = 4520;
inline constexpr UINT kHideDescriptions = 4521;
inline constexpr UINT kDeactivateOnIllegal = 3518;
inline constexpr UINT kKeepOnIllegal = 3519;

}  // namespace nx::modbus_tcp::strings
