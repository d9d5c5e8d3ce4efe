// IDs of the user-configurable driver's texts (strings.cpp); the framework's own messages come
// with the framework.
#pragma once

#include "platform/win/types.h"

namespace nx::txndrv::strings {

inline constexpr UINT kDriverName = 4601;            // "User Configurable Driver"
inline constexpr UINT kFamilyName = 4602;            // "User Configurable"
inline constexpr UINT kUserLoggedIn = 3500;          // "User logged into device '%s'."
inline constexpr UINT kUserLoggedOut = 3501;         // "User logged out of device '%s'."
inline constexpr UINT kGlobalFileNotCreated = 2550;  // "Failed to create the global file."

// The runtime's messages.
inline constexpr UINT kRxStopOverflow = 2502;  // "RX buffer overflow.  Stop characters not received."
inline constexpr UINT kRxLengthOverflow =
    2503;  // "RX buffer overflow. Full variable length frame could not be received."
inline constexpr UINT kCopySourceBounds =
    2509;  // "Copy Buffer command failed for address '%s' - source buffer bounds."
inline constexpr UINT kCopyDestinationBounds =
    2510;  // "Copy Buffer command failed for address '%s' - destination buffer bounds."
inline constexpr UINT kGoToNoLabel = 2511;       // "Go To command failed for address '%s' - label not found."
inline constexpr UINT kModifyByteBounds = 2512;  // "Mod Byte command failed for address '%s' - write buffer bounds."
inline constexpr UINT kTestCharacterBounds =
    2515;  // "Test Character command failed for address '%s' - source buffer bounds."
inline constexpr UINT kTestCheckSumBounds =
    2516;  // "Test Checksum command failed for adress '%s' - source buffer bounds."
inline constexpr UINT kTestDeviceIdBounds =
    2517;  // "Test Device ID command failed for address '%s' - read buffer bounds."
inline constexpr UINT kUpdateTagReadBounds =
    2518;  // "Update Tag command failed for address '%s' - read buffer bounds."
inline constexpr UINT kUpdateTagScratchBounds =
    2519;  // "Update Tag command failed for address '%s' - scratch buffer bounds."
inline constexpr UINT kWriteCharacterBounds =
    2520;  // "Write Character command failed for address '%s' - destination buffer bounds."
inline constexpr UINT kWriteCheckSumBounds =
    2521;  // "Write Check Sum command failed for address '%s' - write buffer bounds."
inline constexpr UINT kWriteDataBounds = 2522;  // "Write Data command failed for address '%s' - write buffer bounds."
inline constexpr UINT kWriteDeviceIdBounds =
    2523;  // "Write Device ID command failed for address '%s' - write buffer bounds."
inline constexpr UINT kWriteStringBounds =
    2524;  // "Write String command failed for address '%s' - destination buffer bounds."
inline constexpr UINT kTestCheckSumConversion =
    2525;  // "Test Check Sum command failed for address '%s' - data conversion."
inline constexpr UINT kTestDeviceIdConversion =
    2526;  // "Test Device ID command failed for address '%s' - data conversion."
inline constexpr UINT kWriteCheckSumConversion =
    2527;  // "Write Check Sum command failed for address '%s' - data conversion."
inline constexpr UINT kWriteDataConversion = 2528;  // "Write Data command failed for address '%s' - data conversion."
inline constexpr UINT kWriteDeviceIdConversion =
    2529;  // "Write Device ID command failed for address '%s' - data conversion."
inline constexpr UINT kTagUpdateConversion =
    2530;                                        // "Tag update for address '%s' failed due to data conversion error."
inline constexpr UINT kDeactivatedTag = 2531;    // "Deactivated tag: '%s'."
inline constexpr UINT kDeactivatedBlock = 2532;  // "Deactivated tag block: '%s'."
inline constexpr UINT kUpdateTagCounterBounds =
    2533;  // "Update Tag command failed for address '%s' - event counter buffer bounds."
inline constexpr UINT kUnsolicitedTimeout = 2534;   // "Unsolicited message receive timeout."
inline constexpr UINT kUnsolicitedDeadTime = 2535;  // "Unsolicited message dead time expired."
inline constexpr UINT kMovePointerFailed = 2536;    // "Move Pointer command failed for address '%s'."
inline constexpr UINT kSeekBounds = 2537;           // "Seek Character command filed for address '%s' - buffer bounds."
inline constexpr UINT kSeekNoLabel = 2538;  // "Seek Character command failed for address '%s' - label not found."
inline constexpr UINT kTestStringBounds =
    2539;  // "Test String command failed for address '%s' - source buffer bounds."
inline constexpr UINT kTestBitBounds =
    2540;  // "Test Bit within Byte command failed for address '%s' - source buffer bounds."
inline constexpr UINT kBlockTagExpected = 2541;  // "Set Event Counter command failed. Block tag expected."
inline constexpr UINT kWriteCounterConversion =
    2542;  // "Write Event Counter command failed for address '%s' - data conversion."
inline constexpr UINT kWriteCounterBounds =
    2543;  // "Write Event Counter command failed for address '%s' - write buffer bounds."
inline constexpr UINT kEscapeOverflow =
    2544;  // "Buffer overflow occured while trying to Handle Escape characters for address '%s'."
inline constexpr UINT kInvalidFunctionBlock =
    2547;  // "Insert Function Block command failed for address '%s' - Invalid FB."
inline constexpr UINT kTransmitByteEmpty =
    2548;  // "Transmit Byte command failed for address '%s' - no byte in buffer."
inline constexpr UINT kUpdateTagGlobalBounds =
    2551;                                      // "Update Tag command failed for address '%s' - global buffer bounds."
inline constexpr UINT kCompareABounds = 2552;  // "Compare Buffer command failed for address '%s' - A buffer bounds."
inline constexpr UINT kCompareBBounds = 2553;  // "Compare Buffer command failed for address '%s' - B buffer bounds."
inline constexpr UINT kUpdateTagRollingBounds =
    2554;  // "Update Tag command failed for address '%s' - rolling buffer bounds."

// The pages' and the editor hand-over's messages.
inline constexpr UINT kDisconnectClientFirst = 4505;  // "Must disconnect client before transaction editor ..."
inline constexpr UINT kKeyLengthChanged = 4506;       // "Warning, changing the key length may invalidate ..."
inline constexpr UINT kPasswordNotAccepted = 4603;    // "Password not accepted."
inline constexpr UINT kPasswordsDiffer = 4604;        // "New password and confirmation do not match."
inline constexpr UINT kSwapFileNotCreated = 2506;     // "Unable to create swap file for transaction editor."
inline constexpr UINT kEditorMissing = 2507;          // "Unable to locate Transaction Editor executable file."
inline constexpr UINT kSwapFileMissing = 2545;        // "Transaction editor could not be opened. Failed to ..."
inline constexpr UINT kGlobalFileNotLoaded = 2549;    // "Failed to load the global file."
}  // namespace nx::txndrv::strings
