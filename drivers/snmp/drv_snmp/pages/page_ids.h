// Templates, controls, help contexts and texts of the driver's device wizard and property pages.
#pragma once

#include "platform/win/types.h"

namespace nx::snmp::pages {

// Templates: the wizard pages in their order, then the property sheet's.
inline constexpr UINT kVersionWizard = 5105;
inline constexpr UINT kPortWizard = 5106;
inline constexpr UINT kCommunityWizard = 5107;
inline constexpr UINT kModuleImportSettingsWizard = 5212;
inline constexpr UINT kModulesWizard = 5108;
inline constexpr UINT kTrapWizard = 5109;
inline constexpr UINT kAnalystWizard = 5110;
inline constexpr UINT kV3AuthWizard = 5111;
inline constexpr UINT kV3PrivacyWizard = 5112;
inline constexpr UINT kWizardEnd = 5113;
inline constexpr UINT kCommunicationsProperty = 5205;
inline constexpr UINT kTrapProperty = 5206;
inline constexpr UINT kModuleImportsProperty = 5213;
inline constexpr UINT kAnalystProperty = 5207;

inline constexpr DWORD kVersionHelp = 3000;
inline constexpr DWORD kPortHelp = 3001;
inline constexpr DWORD kCommunityHelp = 3002;
inline constexpr DWORD kTrapHelp = 3003;
inline constexpr DWORD kAnalystHelp = 3004;
inline constexpr DWORD kV3Help = 3005;
inline constexpr DWORD kModuleImportSettingsHelp = 3006;
inline constexpr DWORD kModulesHelp = 3007;
inline constexpr DWORD kWizardEndHelp = 3499;

// Controls of the communications pages.
inline constexpr UINT kPort = 1001;
inline constexpr UINT kProtocol = 1002;
inline constexpr UINT kCommunity = 1003;
inline constexpr UINT kVersion = 1004;
inline constexpr UINT kItemsPerRequest = 1006;
inline constexpr UINT kItemsPerRequestSpin = 1273;
inline constexpr UINT kLogNonExistingTags = 1010;
inline constexpr UINT kScanRateFloor = 1036;
inline constexpr UINT kScanRateFloorLock = 1037;

// Controls of the trap page (with kPort, kProtocol and kCommunity).
inline constexpr UINT kTrapEnabled = 1011;
inline constexpr UINT kTrapEvents = 1005;
inline constexpr UINT kTrapEventsSpin = 1023;
inline constexpr UINT kTrapFields = 1007;
inline constexpr UINT kTrapFieldsSpin = 1024;

// Controls of the network analyst page.
inline constexpr UINT kAnalystEnabled = 1038;
inline constexpr UINT kAnalystPorts = 1043;
inline constexpr UINT kAnalystPortsSpin = 1044;
inline constexpr UINT kMovingAveragePoints = 1045;
inline constexpr UINT kMovingAveragePointsSpin = 1046;
inline constexpr UINT kPortStatusLimit0 = 1047;
inline constexpr UINT kPortStatusLimit1 = 1048;
inline constexpr UINT kPortStatusLimit0Spin = 1049;
inline constexpr UINT kPortStatusLimit1Spin = 1050;
inline constexpr UINT kExcludePorts = 1063;

// Controls of the SNMPv3 pages.
inline constexpr UINT kAuthenticationOn = 1012;
inline constexpr UINT kUserName = 1013;
inline constexpr UINT kAuthenticationPassphrase = 1014;
inline constexpr UINT kAuthenticationStyle = 1015;
inline constexpr UINT kPrivacyOn = 1016;
inline constexpr UINT kPrivacyPassphrase = 1018;
inline constexpr UINT kEncryptionStyle = 1020;
inline constexpr UINT kAuthenticationRetype = 1022;
inline constexpr UINT kPrivacyRetype = 1024;

// Texts of the pages.
inline constexpr UINT kAuthenticationMismatch = 2503;
inline constexpr UINT kPrivacyMismatch = 2529;
inline constexpr UINT kReadCommunity = 4605;
inline constexpr UINT kWriteCommunity = 4606;
inline constexpr UINT kSha = 4614;
inline constexpr UINT kMd5 = 4615;
inline constexpr UINT kDes = 4616;
inline constexpr UINT kAes = 4617;
inline constexpr UINT kExcludePortsCharacters = 7020;
inline constexpr UINT kPortStatusLimitOrder = 7023;

}  // namespace nx::snmp::pages
