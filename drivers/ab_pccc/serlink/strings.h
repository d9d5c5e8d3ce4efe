// IDs of the serial driver's own texts (strings.cpp); the framework's texts are named in
// drivers/vallib_3/framework_strings.h.
#pragma once

#include "drivers/ab_pccc/common/slc_texts.h"
#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

namespace nx::serlink::strings {

// Read failures: of a data file, its O and I files by octal word or by slot, a function file.
inline constexpr UINT kReadStatus = 2501;
inline constexpr UINT kReadStatusOctal = 2503;
inline constexpr UINT kReadStatusSlot = 2523;
inline constexpr UINT kReadFunctionFileStatus = 2505;
inline constexpr UINT kReadFraming = 2507;
inline constexpr UINT kReadFunctionFileFraming = 2508;
inline constexpr UINT kReadChecksum = 2509;
inline constexpr UINT kReadFunctionFileChecksum = 2510;
inline constexpr UINT kReadSinkFull = 2511;
inline constexpr UINT kReadFunctionFileSinkFull = 2512;
inline constexpr UINT kReadSourceEmpty = 2513;
inline constexpr UINT kReadFunctionFileSourceEmpty = 2514;

// Write failures.
inline constexpr UINT kWriteStatus = 2515;
inline constexpr UINT kWriteFraming = 2516;
inline constexpr UINT kWriteChecksum = 2517;
inline constexpr UINT kWriteSinkFull = 2518;
inline constexpr UINT kWriteSourceEmpty = 2519;
inline constexpr UINT kWriteTimeout = 2520;

// The information block and the device checks.
inline constexpr UINT kDriverName = 4502;
inline constexpr UINT kFamilyName = 4506;
inline constexpr UINT kDeviceIdConflict = 4517;
// The channel's station number taken by a device's ID.
inline constexpr UINT kStationConflict = 4516;

// The settings' summaries.
inline constexpr UINT kErrorCheckingSummary = 4500;
inline constexpr UINT kSlotSummary = 4501;
inline constexpr UINT kFunctionFilesSummary = 4505;
inline constexpr UINT kProtocolSummary = 4507;
inline constexpr UINT kPollDelaySummary = 4508;
inline constexpr UINT kSwapSummary = 4513;
inline constexpr UINT kRequestSizeSummary = 4514;
inline constexpr UINT kStationSummary = 4515;
inline constexpr UINT kOnlyAcceptSummary = 4518;

// The SLC slot list: the catalogue's names as they are, the empty and generic slots, the
// list's columns.
inline constexpr ab_pccc::SlcTexts kSlcTexts{
    .moduleNames = 5500, .noModule = 10255, .genericModule = 10256, .slotColumn = 4503, .moduleColumn = 4504};

// The text of one of the driver's IDs.
inline CString Loaded(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

}  // namespace nx::serlink::strings
