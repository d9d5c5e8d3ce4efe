// IDs of the MW100 driver's own texts (strings.cpp); the texts every recorder driver shares are
// named in drivers/yokogawa/common/recorder/recorder_strings.h.
#pragma once

#include "platform/win/types.h"

namespace nx::yokogawa::yk_mw_eth::strings {

inline constexpr UINT kDriverName = 4500;
inline constexpr UINT kSummaryScaling = 4516;
inline constexpr UINT kSummaryStartMeasuringOn = 4517;
inline constexpr UINT kSummaryStartMeasuringOff = 4518;
inline constexpr UINT kSummaryStartRecordingOn = 4519;
inline constexpr UINT kSummaryStartRecordingOff = 4520;
inline constexpr UINT kScaledValue = 2627;
inline constexpr UINT kRawValue = 2628;
// The link's and the request cycle's own messages.
inline constexpr UINT kMeasuringStartFailed = 2514;
inline constexpr UINT kRespondedWithError = 2515;
inline constexpr UINT kValueExceedsRange = 2659;
inline constexpr UINT kMathStarted = 3500;
inline constexpr UINT kClockSet = 3501;
inline constexpr UINT kMeasuringStarted = 3502;
inline constexpr UINT kAlarmAcknowledged = 3504;
inline constexpr UINT kClockSetToSystem = 3505;
inline constexpr UINT kErrorDisplayCleared = 3506;
inline constexpr UINT kMathStopped = 3507;
inline constexpr UINT kMeasuringStopped = 3508;

}  // namespace nx::yokogawa::yk_mw_eth::strings
