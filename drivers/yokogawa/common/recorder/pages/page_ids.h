// Templates and controls of the recorder drivers' device page (the wizard's "New Device -
// Communications Parameters", the sheet's "Device Configuration").
#pragma once

#include "platform/win/types.h"

namespace nx::yokogawa::recorder::pages {

inline constexpr UINT kDeviceWizard = 5105;
inline constexpr UINT kDeviceSheet = 5205;
inline constexpr DWORD kDeviceHelp = 2000;

inline constexpr UINT kPortList = 1000;
inline constexpr UINT kPollingEdit = 1005;
inline constexpr UINT kDataHandlingList = 1006;
inline constexpr UINT kDateTimeList = 1007;
inline constexpr UINT kDateFormatList = 1008;
inline constexpr UINT kSetClockCheck = 1009;
inline constexpr UINT kUserNameEdit = 1010;
inline constexpr UINT kStartMathCheck = 1011;
inline constexpr UINT kPollingSpin = 1012;
inline constexpr UINT kPasswordEdit = 1013;
inline constexpr UINT kNamingList = 1014;
// The scaling method's list, or the user ID's edit where the driver logs in with one.
inline constexpr UINT kScalingList = 1015;
inline constexpr UINT kUserIdEdit = 1015;
inline constexpr UINT kUserFunctionList = 1016;
// Where the driver starts measuring and recording in place of a polling interval.
inline constexpr UINT kStartMeasuringCheck = 1012;
inline constexpr UINT kStartRecordingCheck = 1016;

}  // namespace nx::yokogawa::recorder::pages
