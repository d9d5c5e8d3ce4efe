// IDs of the driver's own texts (strings.cpp); the framework's texts are its own.
#pragma once

#include "platform/win/types.h"

namespace modbus_ascii::strings {

// Messages.
inline constexpr UINT kBadBlockAddress = 1501;
inline constexpr UINT kBadArray = 1502;
inline constexpr UINT kBlockLengthMismatch = 2500;
inline constexpr UINT kBlockException = 2501;
inline constexpr UINT kWriteException = 2502;
inline constexpr UINT kReadException = 2503;
inline constexpr UINT kImportLowMemory = 2504;
inline constexpr UINT kImportFileException = 2505;
inline constexpr UINT kImportBadField = 2506;
inline constexpr UINT kImportDescriptionTruncated = 2507;
inline constexpr UINT kImportNameChanged = 2508;
inline constexpr UINT kImportUnsupportedType = 2509;
inline constexpr UINT kImportingFile = 3513;

// The information block.
inline constexpr UINT kDriverName = 4503;
inline constexpr UINT kFamilyName = 4504;

// The settings summary.
inline constexpr UINT kDataEncodingOptions = 2518;
inline constexpr UINT kDataAccessOptions = 2519;
inline constexpr UINT kBlockSizes = 3501;
inline constexpr UINT kZeroBasedAddressing = 3502;
inline constexpr UINT kOneBasedAddressing = 3503;
inline constexpr UINT kFirstWordLow = 3504;
inline constexpr UINT kFirstWordHigh = 3505;
inline constexpr UINT kModbusByteOrder = 3506;
inline constexpr UINT kSwappedByteOrder = 3507;
inline constexpr UINT kFunction06 = 3508;
inline constexpr UINT kFunction16Only = 3509;
inline constexpr UINT kImportFileName = 3510;
inline constexpr UINT kShowDescriptions = 3511;
inline constexpr UINT kHideDescriptions = 3512;
inline constexpr UINT kFirstDwordLow = 3516;
inline constexpr UINT kFirstDwordHigh = 3517;
inline constexpr UINT kZeroBasedBits = 4507;
inline constexpr UINT kOneBasedBits = 4508;
inline constexpr UINT kMaskWrites = 4514;
inline constexpr UINT kNoMaskWrites = 4515;
inline constexpr UINT kModiconBits = 4524;
inline constexpr UINT kNoModiconBits = 4525;
inline constexpr UINT kFunction05 = 4530;
inline constexpr UINT kFunction15Only = 4531;

}  // namespace modbus_ascii::strings
