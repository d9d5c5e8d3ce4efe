// The templates, controls and help contexts of the driver's channel and device pages.
#pragma once

#include "platform/win/types.h"

namespace nx::opclink::pages {

inline constexpr UINT kServerWizard = 20796;
inline constexpr UINT kConnectionWizard = 20797;
inline constexpr UINT kServerSheet = 30796;
inline constexpr UINT kConnectionSheet = 30797;

inline constexpr UINT kProgIdEdit = 1001;
inline constexpr UINT kConnectionTypeList = 1002;
inline constexpr UINT kStatusEdit = 1003;
inline constexpr UINT kRetryEdit = 1004;
inline constexpr UINT kMachineEdit = 1019;
inline constexpr UINT kSelectServerButton = 1025;
inline constexpr UINT kRetrySpin = 1040;
inline constexpr UINT kStatusSpin = 1041;
inline constexpr UINT kBitmap = 1190;

inline constexpr DWORD kServerHelp = 2000;
inline constexpr DWORD kConnectionHelp = 2002;

inline constexpr UINT kGroupWizard = 5101;
inline constexpr UINT kRequestsWizard = 5102;
inline constexpr UINT kWatchdogWizard = 5203;
inline constexpr UINT kImportWizard = 5104;
inline constexpr UINT kGroupSheet = 5201;
inline constexpr UINT kRequestsSheet = 5202;
inline constexpr UINT kWatchdogSheet = 5103;
inline constexpr UINT kImportSheet = 5204;

inline constexpr UINT kGroupNameEdit = 1008;
inline constexpr UINT kUpdateModeList = 1009;
inline constexpr UINT kUpdateRateEdit = 1010;
inline constexpr UINT kDeadbandEdit = 1011;
inline constexpr UINT kLanguageEdit = 1014;
inline constexpr UINT kMaxReadEdit = 1015;
inline constexpr UINT kMaxWriteEdit = 1016;
inline constexpr UINT kImportButton = 1024;
inline constexpr UINT kWatchdogItemEdit = 1027;
inline constexpr UINT kWatchdogCheck = 1028;
inline constexpr UINT kPeriodsEdit = 1029;
inline constexpr UINT kWatchdogBrowseButton = 1031;
inline constexpr UINT kReadTimeoutEdit = 1044;
inline constexpr UINT kWriteTimeoutEdit = 1045;
inline constexpr UINT kUpdateRateSpin = 1046;
inline constexpr UINT kMaxReadSpin = 1047;
inline constexpr UINT kMaxWriteSpin = 1048;
inline constexpr UINT kReadTimeoutSpin = 1049;
inline constexpr UINT kWriteTimeoutSpin = 1050;
inline constexpr UINT kPeriodsSpin = 1051;

inline constexpr DWORD kGroupHelp = 3000;
inline constexpr DWORD kRequestsHelp = 3001;
inline constexpr DWORD kWatchdogHelp = 3002;
inline constexpr DWORD kImportHelp = 3003;

inline constexpr UINT kMinRetryS = 5;
inline constexpr UINT kMaxRetryS = 600;
inline constexpr UINT kMinStatusS = 5;
inline constexpr UINT kMaxStatusS = 30;

}  // namespace nx::opclink::pages
