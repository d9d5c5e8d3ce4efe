// Templates, controls, help contexts and texts of the driver's device pages and dialog.
#pragma once

#include "platform/win/types.h"

namespace nx::focas_tcp::pages {

// Templates: wizard and property forms of the three pages, and the data area dialog.
inline constexpr UINT kCommWizard = 5105;
inline constexpr UINT kCommProperty = 5205;
inline constexpr UINT kUnsolicitedWizard = 5106;
inline constexpr UINT kUnsolicitedProperty = 5206;
inline constexpr UINT kDataAreasWizard = 5107;
inline constexpr UINT kDataAreasProperty = 5207;
inline constexpr UINT kDataAreaDialog = 5500;

inline constexpr DWORD kCommHelp = 3001;
inline constexpr DWORD kUnsolicitedHelp = 3002;
inline constexpr DWORD kDataAreasHelp = 3003;

// Controls.
inline constexpr UINT kPort = 1000;
inline constexpr UINT kRequestSize = 1001;
inline constexpr UINT kSlaveDevice = 1003;
inline constexpr UINT kServerPort = 1004;
inline constexpr UINT kStartAddress = 1006;
inline constexpr UINT kMemoryType = 1007;
inline constexpr UINT kRetries = 1008;
inline constexpr UINT kTimeout = 1009;
inline constexpr UINT kAliveTime = 1010;
inline constexpr UINT kAreaList = 1011;
inline constexpr UINT kAddArea = 1012;
inline constexpr UINT kEditArea = 1013;
inline constexpr UINT kRemoveArea = 1014;
inline constexpr UINT kAreaHelp = 1015;
inline constexpr UINT kAreaStart = 1016;
inline constexpr UINT kAreaEnd = 1017;
inline constexpr UINT kAreaType = 1018;

// Texts of the pages and the dialog.
inline constexpr UINT kColumnArea = 5000;
inline constexpr UINT kColumnType = 5001;
inline constexpr UINT kColumnStart = 5002;
inline constexpr UINT kColumnEnd = 5003;
inline constexpr UINT kEndBeforeStart = 5004;
inline constexpr UINT kAreaTooLarge = 5005;
inline constexpr UINT kTimeoutBelowAliveTime = 5006;
inline constexpr UINT kNoUnsolicitedLibrary = 5007;
inline constexpr UINT kSlaveAddressUsed = 2580;

}  // namespace nx::focas_tcp::pages
