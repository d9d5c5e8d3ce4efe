// IDs of the card layer's and the channel engine's log messages (their texts are in strings.cpp).
#pragma once

#include "platform/win/types.h"

namespace nx::cardnet::card_messages {

inline constexpr UINT kAllocateBoard = 1500;
inline constexpr UINT kAllocateMemory = 1501;
inline constexpr UINT kStopBoard = 1502;
inline constexpr UINT kStartBoard = 1503;
inline constexpr UINT kWriteMemory = 1507;
inline constexpr UINT kRamTest = 1508;
inline constexpr UINT kCtcTest = 1509;
inline constexpr UINT kSioTest = 1510;
inline constexpr UINT kEnableFailed = 1512;
inline constexpr UINT kInterruptMissing = 1513;
inline constexpr UINT kKeyWrite = 1514;
inline constexpr UINT kFileTooBig = 1515;
inline constexpr UINT kDownloadFailed = 1516;
inline constexpr UINT kAllocateDevice = 1517;
inline constexpr UINT kM16Diagnosis = 1518;
inline constexpr UINT kM16Loader = 1519;
inline constexpr UINT kConnectDevice = 1520;
inline constexpr UINT kPciResources = 1521;
inline constexpr UINT kSstOfflineFailed = 1526;
inline constexpr UINT kSstBadPort = 1527;
inline constexpr UINT kSstNotReflected = 1528;
inline constexpr UINT kSstCardError = 1529;
inline constexpr UINT kSstExecution = 1530;
inline constexpr UINT kBinaryResource = 1531;
inline constexpr UINT kClearMemory = 1532;
inline constexpr UINT kLocatePktx = 1536;
inline constexpr UINT kDiagnosticTest = 1537;
inline constexpr UINT kLoadingSst = 3503;
inline constexpr UINT kSstLoaded = 3504;
inline constexpr UINT kLoading = 3505;
inline constexpr UINT kLoadDone = 3506;
inline constexpr UINT kLoadingPktx = 3507;
inline constexpr UINT kLoadPktxDone = 3508;

// The channel engine's failure reports.
inline constexpr UINT kReadFrameError = 2501;
inline constexpr UINT kReadDeactivated = 2502;
inline constexpr UINT kWriteFrameError = 2505;
inline constexpr UINT kReadStatusKept = 2506;
inline constexpr UINT kWriteExtendedStatus = 2508;
inline constexpr UINT kReadStatus = 2509;
inline constexpr UINT kWriteStatus = 2510;

}  // namespace nx::cardnet::card_messages
