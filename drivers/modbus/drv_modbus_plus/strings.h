// IDs of the Modbus Plus driver's own texts (strings.cpp); the framework's texts (2001 to 2016)
// are its own, the network layer's are named in drivers/modbus/common/mbplus/messages.h.
#pragma once

#include "drivers/kit/jobs/concept_import.h"
#include "drivers/modbus/common/mbplus/messages.h"
#include "platform/win/types.h"

namespace nx::modbus_plus::strings {

using namespace nx::mbplus::messages;

// Messages.
inline constexpr UINT kAdapterInUse = 1510;
inline constexpr UINT kBadArray = 1508;
inline constexpr UINT kBoardWriteError = 2522;
inline constexpr UINT kBoardReadError = 2523;

// The Concept variable import.
inline constexpr nx::kit::ImportMessages kImportMessages{.importing = 3509,
                                                         .lowMemory = 2513,
                                                         .fileException = 2514,
                                                         .badField = 2515,
                                                         .descriptionTruncated = 2516,
                                                         .nameChanged = 2517,
                                                         .unsupportedType = 2518};

// The information block.
inline constexpr UINT kDriverName = 4500;
inline constexpr UINT kFamilyName = 4502;

// The settings summary.
inline constexpr UINT kDataEncodingOptions = 2519;
inline constexpr UINT kDataAccessOptions = 2520;
inline constexpr UINT kBlockSizes = 3500;
inline constexpr UINT kImportFileName = 3506;
inline constexpr UINT kShowDescriptions = 3507;
inline constexpr UINT kHideDescriptions = 3508;
inline constexpr UINT kZeroBasedAddressing = 3510;
inline constexpr UINT kOneBasedAddressing = 3511;
inline constexpr UINT kFunction06 = 3512;
inline constexpr UINT kFunction16Only = 3513;
inline constexpr UINT kFirstWordLow = 3514;
inline constexpr UINT kFirstWordHigh = 3515;
inline constexpr UINT kFirstDwordLow = 3516;
inline constexpr UINT kFirstDwordHigh = 3517;
inline constexpr UINT kFunction05 = 3520;
inline constexpr UINT kFunction15Only = 3522;
inline constexpr UINT kZeroBasedBits = 4507;
inline constexpr UINT kOneBasedBits = 4508;
inline constexpr UINT kMaskWrites = 4514;
inline constexpr UINT kNoMaskWrites = 4515;
inline constexpr UINT kModiconBits = 4524;
inline constexpr UINT kNoModiconBits = 4525;
inline constexpr UINT kModbusByteOrder = 4526;
inline constexpr UINT kSwappedByteOrder = 4527;

// The pages.
inline constexpr UINT kModiconCaption = 2521;
inline constexpr UINT kCoilRange = 3518;
inline constexpr UINT kRegisterRange = 3519;
inline constexpr UINT kImportDialogTitle = 4503;
inline constexpr UINT kImportDialogFilter = 4504;

// What a device ID takes, under the ID field.
inline constexpr UINT kDeviceIdHint = 4790;

}  // namespace nx::modbus_plus::strings
