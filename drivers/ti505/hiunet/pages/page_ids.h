// Templates and controls of the TIWAY host adapter driver's pages: the wizard and the property
// forms share their control IDs.
#pragma once

#include "platform/win/types.h"

namespace nx::ti505::tiway_pages {

// The device page "Addressing Options".
inline constexpr UINT kDeviceWizard = 5100;
inline constexpr UINT kDeviceProperty = 5200;
inline constexpr DWORD kDeviceHelp = 2001;
inline constexpr UINT kBitOneIsMsb = 1047;
inline constexpr UINT kBitOneIsLsb = 1048;

// The channel's property pages.
inline constexpr UINT kSheetAdapter = 30081;
inline constexpr UINT kSheetHiu = 30082;
inline constexpr UINT kSheetManager = 30083;
inline constexpr UINT kSheetChannelA = 30084;
inline constexpr UINT kSheetChannelB = 30085;

// The channel pages' controls.
inline constexpr DWORD kChannelHelp = 1500;
inline constexpr DWORD kMacroHelp = 1501;
inline constexpr UINT kAdapterType = 1000;
inline constexpr UINT kHostConfiguration = 1001;
inline constexpr UINT kMacroStorage = 1002;
inline constexpr UINT kMaximumSecondaryAddress = 20002;
inline constexpr UINT kNetworkAddress = 20003;
inline constexpr UINT kUseDefaults = 1005;  // configuration or time-outs, by page
inline constexpr UINT kAutoRedundantMedia = 1013;
inline constexpr UINT kAllowHiuDisconnect = 1014;
inline constexpr UINT kHiuBuffers = 1015;
inline constexpr UINT kPollDelay = 1016;
inline constexpr UINT kPollPeriod = 1017;
inline constexpr UINT kMaximumPollTime = 1018;
inline constexpr UINT kChannelRetries = 1019;
inline constexpr UINT kDipSwitches = 20032;
inline constexpr UINT kModemOperation = 1006;
inline constexpr UINT kDuplexing = 1007;
inline constexpr UINT kEncoding = 1008;
inline constexpr UINT kBaudRate = 1009;
inline constexpr UINT kCtsWait = 1011;
inline constexpr UINT kTransmitDelay = 1012;
inline constexpr UINT kRtsCtsDelay = 1021;
inline constexpr UINT kSecondaryTurnAround = 1022;
inline constexpr UINT kChannelBAvailable = 1023;
inline constexpr UINT kTimeoutDefaults = 1024;  // the property pages' time-outs
// The macro pages and dialogs.
inline constexpr UINT kSheetMacros = 30088;
inline constexpr UINT kReadMacroDialog = 30086;
inline constexpr UINT kLinkMacroDialog = 30087;
inline constexpr UINT kReadMacroList = 1038;
inline constexpr UINT kAddReadMacro = 1039;
inline constexpr UINT kEditReadMacro = 1040;
inline constexpr UINT kRemoveReadMacro = 1041;
inline constexpr UINT kLinkMacroList = 1042;
inline constexpr UINT kAddLinkMacro = 1043;
inline constexpr UINT kEditLinkMacro = 1044;
inline constexpr UINT kRemoveLinkMacro = 1045;
inline constexpr UINT kMacroNumber = 20004;
inline constexpr UINT kMacroSecondary = 1033;
inline constexpr UINT kMacroType = 1035;
inline constexpr UINT kMacroStart = 1030;
inline constexpr UINT kMacroEnd = 1046;
inline constexpr UINT kMacroSourceId = 1036;
inline constexpr UINT kMacroReissueDelay = 1037;
inline constexpr UINT kMacroExceptionFirst = 1028;
inline constexpr UINT kMacroFreeze = 1029;
inline constexpr UINT kMacroRepetitiveBox = 1031;
inline constexpr UINT kMacroAutoEnableBox = 1034;
inline constexpr UINT kMacroTrigger = 1026;

}  // namespace nx::ti505::tiway_pages
