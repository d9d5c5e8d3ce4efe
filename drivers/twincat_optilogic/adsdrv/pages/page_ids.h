// The templates, controls and help contexts of the ADS driver's device pages.
#pragma once

#include "platform/win/types.h"

namespace nx::adsdrv::pages {

inline constexpr UINT kPortWizard = 5105;
inline constexpr UINT kOptionsWizard = 5106;
inline constexpr UINT kImportMethodWizard = 5107;
inline constexpr UINT kCompatibilityWizard = 5108;
inline constexpr UINT kPortSheet = 5205;
inline constexpr UINT kOptionsSheet = 5206;
inline constexpr UINT kSymbolicSheet = 5207;

inline constexpr DWORD kPortHelp = 3000;
inline constexpr DWORD kOptionsHelp = 3001;
inline constexpr DWORD kImportMethodHelp = 3002;
inline constexpr DWORD kCompatibilityHelp = 3003;

inline constexpr UINT kBrowseButton = 1001;
inline constexpr UINT kSymbolFileEdit = 1002;
inline constexpr UINT kFromDeviceRadio = 1003;
inline constexpr UINT kFromFileRadio = 1004;
inline constexpr UINT kPortEdit = 1005;
inline constexpr UINT kDefaultTypeList = 1006;
inline constexpr UINT kFilterEdit = 1007;
inline constexpr UINT kRespectPropertiesCheck = 1008;
inline constexpr UINT kOnlyOpcCheck = 1009;
inline constexpr UINT kAutoSyncCheck = 1010;

inline constexpr int kPortDigits = 5;
inline constexpr int kTextCharacters = 1024;

}  // namespace nx::adsdrv::pages
