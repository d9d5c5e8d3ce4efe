// IDs of the Ethernet PCCC driver's own texts (strings.cpp); the framework's texts are named
// in drivers/vallib_3/framework_strings.h.
#pragma once

#include "drivers/ab_pccc/common/slc_texts.h"
#include "platform/win/types.h"

namespace nx::pcccnet::strings {

// The information block.
inline constexpr UINT kDriverName = 4601;
inline constexpr UINT kFamilyName = 4602;

// Device settings summary.
inline constexpr UINT kSlotSummary = 4500;
inline constexpr UINT kPortSummary = 4503;
inline constexpr UINT kProtocolSummary = 4504;
inline constexpr UINT kRequestSizeSummary = 4505;
inline constexpr UINT kDstSummary = 4507;
inline constexpr UINT kProtocolTcp = 4508;
inline constexpr UINT kProtocolUdp = 4509;

// Log messages.
inline constexpr UINT kReadFrameError = 2501;
inline constexpr UINT kWriteFrameError = 2505;
inline constexpr UINT kReadExtendedStatus = 2506;
inline constexpr UINT kWriteExtendedStatus = 2508;
inline constexpr UINT kReadStatus = 2509;
inline constexpr UINT kWriteStatus = 2510;
inline constexpr UINT kBindFailed = 1503;

// The pages.
inline constexpr UINT kRequestSizeInUse = 4506;

// The SLC module names, with this driver's own texts for eleven of them.
inline constexpr ab_pccc::SlcTexts kSlcTexts{5500, 10255, 10256, 4501, 4502};

// What a device ID takes, under the ID field.
inline constexpr UINT kDeviceIdHint = 4790;

}  // namespace nx::pcccnet::strings
