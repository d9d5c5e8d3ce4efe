// Templates and controls of the ROC drivers' pages: five device pages (wizard and property
// sheet each) and the channel's "Driver Setup" page, whose IDs each driver gives.
#pragma once

#include "platform/win/types.h"

namespace nx::roc::pages {

inline constexpr UINT kTagImportWizard = 5105;
inline constexpr UINT kMoreTagImportWizard = 5106;
inline constexpr UINT kAddressWizard = 5107;
inline constexpr UINT kOperatorWizard = 5108;
inline constexpr UINT kTimeSyncWizard = 5109;
inline constexpr UINT kTagImportProperty = 5205;
inline constexpr UINT kMoreTagImportProperty = 5206;
inline constexpr UINT kAddressProperty = 5207;
inline constexpr UINT kOperatorProperty = 5208;
inline constexpr UINT kTimeSyncProperty = 5209;

inline constexpr DWORD kChannelHelp = 2000;
inline constexpr DWORD kTagImportHelp = 3000;
inline constexpr DWORD kMoreTagImportHelp = 3001;
inline constexpr DWORD kAddressHelp = 3002;
inline constexpr DWORD kOperatorHelp = 3004;
inline constexpr DWORD kTimeSyncHelp = 3005;

// Tag Import Settings.
inline constexpr UINT kImportFile = 1031;
inline constexpr UINT kImportFileBrowse = 1032;
inline constexpr UINT kDisplayDescriptions = 1033;
inline constexpr UINT kFromDevice = 1041;
inline constexpr UINT kFromImportFile = 1042;
// More Tag Import Settings.
inline constexpr UINT kPermissionsFile = 1034;
inline constexpr UINT kPermissionsBrowse = 1035;
inline constexpr UINT kMasterFile = 1036;
inline constexpr UINT kMasterBrowse = 1037;
// Address Specification.
inline constexpr UINT kHostGroup = 1000;
inline constexpr UINT kHostUnit = 1001;
inline constexpr UINT kDeviceGroup = 1002;
inline constexpr UINT kDeviceUnit = 1003;
inline constexpr UINT kStoreAndForward = 1010;
// Operator Identification.
inline constexpr UINT kUserName = 1025;
inline constexpr UINT kPassword = 1026;
inline constexpr UINT kUseAccessLevel = 1038;
inline constexpr UINT kAccessLevel = 1039;
// Time Synchronization.
inline constexpr UINT kSyncTime = 1005;
inline constexpr UINT kInterval = 1006;
inline constexpr UINT kIntervalSpin = 1007;
inline constexpr UINT kSyncMethod = 1015;
inline constexpr UINT kLocalTime = 1040;
inline constexpr UINT kUtc = 1041;

}  // namespace nx::roc::pages
