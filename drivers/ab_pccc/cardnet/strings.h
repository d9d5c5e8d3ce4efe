// IDs of the card driver's own texts (strings.cpp); the framework's texts are named in
// drivers/vallib_3/framework_strings.h.
#pragma once

#include "drivers/ab_pccc/common/slc_texts.h"
#include "platform/win/types.h"

namespace nx::cardnet::strings {

// Log messages.
inline constexpr UINT kBadXmlNetwork = 2513;
inline constexpr UINT kBadXmlBaudRate = 2514;
inline constexpr UINT kLegacySystem = 3509;

// The information block and the device checks.
inline constexpr UINT kDriverName = 4601;
inline constexpr UINT kFamilyName = 4602;
inline constexpr UINT kDeviceIdConflict = 4631;

// Device settings: summary, request size page.
inline constexpr UINT kSlotSummary = 4500;
inline constexpr UINT kRequestSizeSummary = 4505;
inline constexpr UINT kRequestSizeInUse = 4506;

// Channel summary lines.
inline constexpr UINT kLineEnd = 4636;
inline constexpr UINT kSummaryHeading = 4640;
inline constexpr UINT kSummaryType = 4641;
inline constexpr UINT kSummaryNetwork = 4642;
inline constexpr UINT kSummaryStationOctal = 4643;
inline constexpr UINT kSummaryStationDecimal = 4644;
inline constexpr UINT kSummaryBaudRate = 4645;
inline constexpr UINT kSummaryMemory = 4646;
inline constexpr UINT kSummaryIoPort = 4647;
inline constexpr UINT kSummaryInterrupt = 4648;
inline constexpr UINT kSummaryPciSlot = 4649;
inline constexpr UINT kSummaryPktxChannel = 4650;

// Channel pages.
inline constexpr UINT kMatchingChannels = 5000;
inline constexpr UINT kPortConflict = 5001;
inline constexpr UINT kChannelsUpdated = 5002;
inline constexpr UINT kStationConflictsWithDevice = 4630;
inline constexpr UINT kStationRangeOctal = 6000;
inline constexpr UINT kStationRangeDecimal = 6001;
inline constexpr UINT kStationOctalLabel = 6002;
inline constexpr UINT kStationDecimalLabel = 6003;
inline constexpr UINT kFieldMemory = 6004;
inline constexpr UINT kFieldInterrupt = 6005;
inline constexpr UINT kFieldPciInstance = 6006;
inline constexpr UINT kFieldPktxChannel = 6007;
inline constexpr UINT kFieldIoPort = 6008;

// The SLC slot list: module names at 5500 + the catalogue index.
inline constexpr ab_pccc::SlcTexts kSlcTexts{
    .moduleNames = 5500, .noModule = 10255, .genericModule = 10256, .slotColumn = 4501, .moduleColumn = 4502};

}  // namespace nx::cardnet::strings
