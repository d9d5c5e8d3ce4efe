// Templates and controls of the MELSEC Ethernet driver's device pages (wizard and property
// sheet each).
#pragma once

#include "platform/win/types.h"

namespace nx::mitsubishi::mel_eth::pages {

inline constexpr UINT kWordOrderWizard = 5105;
inline constexpr UINT kWordOrderProperty = 5205;
inline constexpr UINT kCommunicationsWizard = 102;
inline constexpr UINT kCommunicationsProperty = 101;
inline constexpr UINT kTimeSyncWizard = 5206;
inline constexpr UINT kTimeSyncProperty = 5106;

inline constexpr DWORD kDeviceHelp = 2000;

inline constexpr UINT kFirstWordLow = 1000;
inline constexpr UINT kProtocol = 1000;
inline constexpr UINT kPort = 1001;
inline constexpr UINT kRequestSize = 1003;
inline constexpr UINT kInterval = 1000;
inline constexpr UINT kIntervalSpin = 1001;
inline constexpr UINT kSyncMethod = 1012;
inline constexpr UINT kSyncTime = 1013;

}  // namespace nx::mitsubishi::mel_eth::pages
