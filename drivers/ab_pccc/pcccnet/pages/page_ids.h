// Dialog, control and help IDs of the driver's pages.
#pragma once

#include "drivers/ab_pccc/common/pages/slc_slot_controls.h"
#include "platform/win/types.h"

namespace nx::pcccnet::pages {

// The device pages by page index: wizard and property templates, help contexts.
inline constexpr UINT kCommWizard = 5105;
inline constexpr UINT kProtocolWizard = 5106;
inline constexpr UINT kSlotWizard = 5107;
inline constexpr UINT kEndWizard = 5108;
inline constexpr UINT kCommProperty = 5205;
inline constexpr UINT kProtocolProperty = 5206;
inline constexpr UINT kSlotProperty = 5207;
inline constexpr UINT kEndProperty = 5208;
inline constexpr UINT kGenericModuleDialog = 5300;

inline constexpr DWORD kSlotHelp = 3001;
inline constexpr DWORD kCommHelp = 3002;
inline constexpr DWORD kProtocolHelp = 3003;
inline constexpr DWORD kSetupHelp = 3004;

// Controls of the device pages and the generic module's dialog.
inline constexpr UINT kSlotList = 1000;
inline constexpr UINT kModuleLabel = 1001;
inline constexpr UINT kModuleList = 1002;
inline constexpr UINT kAddModule = 1003;
inline constexpr UINT kRemoveModule = 1004;
inline constexpr UINT kGenericInputWords = 1005;
inline constexpr UINT kGenericOutputWords = 1006;
inline constexpr UINT kPort = 1007;
inline constexpr UINT kProtocol = 1008;
inline constexpr UINT kRequestSize = 1009;
inline constexpr UINT kDst = 1010;

inline constexpr ab_pccc::pages::SlcSlotPageIds kSlcSlotIds{.moduleLabel = kModuleLabel,
                                                            .moduleList = kModuleList,
                                                            .addModule = kAddModule,
                                                            .removeModule = kRemoveModule,
                                                            .slotList = kSlotList,
                                                            .genericDialog = kGenericModuleDialog,
                                                            .genericInputWords = kGenericInputWords,
                                                            .genericOutputWords = kGenericOutputWords};

// The two pages of the new-channel wizard.
inline constexpr UINT kFirstChannelWizard = 20326;
inline constexpr UINT kFirstChannelProperty = 30326;
inline constexpr UINT kSecondChannelWizard = 20327;
inline constexpr UINT kSecondChannelProperty = 30327;

}  // namespace nx::pcccnet::pages
