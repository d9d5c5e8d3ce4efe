// IDs of the texts every recorder driver shares (recorder_texts.h holds them); each driver's
// strings.h names its own beside these.
#pragma once

#include "platform/win/types.h"

namespace nx::yokogawa::recorder::strings {

inline constexpr UINT kFamilyName = 4501;
// What a device ID takes, under the ID field.
inline constexpr UINT kDeviceIdHint = 4790;

// The summary of the device settings and the values its lines show.
inline constexpr UINT kSummaryPort = 4504;
inline constexpr UINT kSummaryPollInterval = 4505;
inline constexpr UINT kSummaryDataHandling = 4506;
inline constexpr UINT kSummaryStartMathOn = 4507;
inline constexpr UINT kSummaryStartMathOff = 4508;
inline constexpr UINT kSummaryDateTime = 4509;
inline constexpr UINT kSummaryDateFormat = 4510;
inline constexpr UINT kSummarySetClockOn = 4511;
inline constexpr UINT kSummarySetClockOff = 4512;
inline constexpr UINT kSummaryGenerateUsing = 4513;
inline constexpr UINT kSummaryUserName = 4514;
inline constexpr UINT kHandlingNone = 2518;
inline constexpr UINT kHandlingPlusInf = 2519;
inline constexpr UINT kHandlingMinusInf = 2520;
inline constexpr UINT kDeviceTime = 2521;
inline constexpr UINT kSystemTime = 2522;
inline constexpr UINT kMonthDayYear = 2523;
inline constexpr UINT kYearMonthDay = 2524;
inline constexpr UINT kDayMonthYear = 2525;
inline constexpr UINT kEthernet = 2556;
inline constexpr UINT kPhysicalChannelNumber = 2622;
inline constexpr UINT kDeviceTagname = 2623;

// The link's and the request cycle's messages.
inline constexpr UINT kBindFailed = 1503;
inline constexpr UINT kLoginFailed = 2500;
inline constexpr UINT kLoginNotAccepted = 2503;
inline constexpr UINT kNoMoreLogins = 2506;
inline constexpr UINT kAdminOnly = 2501;
inline constexpr UINT kClockSetFailed = 2504;
inline constexpr UINT kMathStartFailed = 2505;
inline constexpr UINT kMathOnly = 2502;
inline constexpr UINT kRespondedWith = 2645;
inline constexpr UINT kClockSetToSystem = 2626;

// The DXP's own (its string table holds them; the DX's gives some of these IDs other texts):
// the words of its user functions, a device's code and a write without an answer.
inline constexpr UINT kMonitor = 4517;
inline constexpr UINT kSetting = 4518;
inline constexpr UINT kRespondedWithCode = 2515;
inline constexpr UINT kNoWriteResponse = 2627;

}  // namespace nx::yokogawa::recorder::strings
