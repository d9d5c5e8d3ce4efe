// Dialog, control and help IDs of the card driver's pages.
#pragma once

#include "platform/win/types.h"

namespace nx::cardnet::pages {

// Device pages: wizard and property dialogs.
inline constexpr UINT kRequestSizeWizard = 5105;
inline constexpr UINT kSlotConfigWizard = 5106;
inline constexpr UINT kDeviceWizardEnd = 5107;
inline constexpr UINT kRequestSizeProperty = 5205;
inline constexpr UINT kSlotConfigProperty = 5206;
inline constexpr UINT kGenericModuleDialog = 5300;

inline constexpr DWORD kSlotConfigHelp = 3001;
inline constexpr DWORD kRequestSizeHelp = 3002;
inline constexpr DWORD kDeviceWizardEndHelp = 3003;

// Controls of the device pages.
inline constexpr UINT kSlotList = 1000;
inline constexpr UINT kModuleList = 1002;
inline constexpr UINT kAddModule = 1003;
inline constexpr UINT kRemoveModule = 1004;
inline constexpr UINT kGenericInputWords = 1005;
inline constexpr UINT kGenericOutputWords = 1006;
inline constexpr UINT kRequestSize = 1009;

}  // namespace nx::cardnet::pages
