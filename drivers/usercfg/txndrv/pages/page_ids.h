// Dialog templates, help contexts and control IDs of the user-configurable driver's channel and
// device pages and of the device password dialogs.
#pragma once

#include "platform/win/types.h"

namespace nx::txndrv::pages {

// Channel page "Mode".
inline constexpr UINT kModeSheet = 20171;
inline constexpr UINT kModeWizard = 30171;
inline constexpr DWORD kModeHelp = 2000;
inline constexpr UINT kUnsolicitedCheck = 1002;
inline constexpr UINT kReceiveTimeoutEdit = 1003;
inline constexpr UINT kReceiveTimeoutSpin = 1004;
inline constexpr UINT kDeadTimeEdit = 1005;
inline constexpr UINT kDeadTimeSpin = 1006;
inline constexpr UINT kKeyLengthEdit = 1007;
inline constexpr UINT kLogTimeoutsCheck = 1008;

// Device page "Transaction Editor".
inline constexpr UINT kEditorSheet = 5103;
inline constexpr UINT kEditorWizard = 5203;
inline constexpr DWORD kEditorHelp = 3000;
inline constexpr UINT kLaunchButton = 1001;
inline constexpr UINT kLogInButton = 1018;
inline constexpr UINT kLogOutButton = 1019;
inline constexpr UINT kChangePasswordButton = 1020;
inline constexpr UINT kAddPasswordButton = 1021;

// Device page "Unsolicited Message Wait Time".
inline constexpr UINT kWaitTimeSheet = 5102;
inline constexpr UINT kWaitTimeWizard = 5202;
inline constexpr DWORD kWaitTimeHelp = 3002;
inline constexpr UINT kWaitTimeEdit = 1040;
inline constexpr UINT kWaitTimeSpin = 1041;

// Password dialogs.
inline constexpr UINT kAddPasswordDialog = 5301;
inline constexpr UINT kNewPasswordEdit = 1009;
inline constexpr UINT kConfirmPasswordEdit = 1010;
inline constexpr UINT kAddPasswordHelp = 1011;
inline constexpr UINT kChangePasswordDialog = 5302;
inline constexpr UINT kCurrentPasswordEdit = 1012;
inline constexpr UINT kChangedPasswordEdit = 1013;
inline constexpr UINT kConfirmChangedEdit = 1014;
inline constexpr UINT kChangePasswordHelp = 1015;
inline constexpr UINT kLogInDialog = 5303;
inline constexpr UINT kLogInPasswordEdit = 1016;
inline constexpr UINT kLogInHelp = 1017;
inline constexpr DWORD kPasswordHelp = 3001;

}  // namespace nx::txndrv::pages
