// Dialog, control and help IDs of the serial driver's pages.
#pragma once

#include "drivers/ab_pccc/common/pages/slc_slot_controls.h"
#include "platform/win/types.h"

namespace nx::serlink::pages {

// The channel's Link Settings page.
inline constexpr UINT kLinkWizard = 20321;
inline constexpr UINT kLinkProperty = 30321;
inline constexpr DWORD kLinkHelp = 3004;

inline constexpr UINT kStationNumber = 1025;
inline constexpr UINT kStationSpin = 1012;
inline constexpr UINT kProtocol = 1024;
inline constexpr UINT kPollDelay = 1010;
inline constexpr UINT kPollDelaySpin = 1011;
inline constexpr UINT kPollDelayLabel = 1014;
inline constexpr UINT kOnlyAcceptOwnStation = 1037;

// The device pages: the new-device wizard's in page-index order, the property sheet's from
// Protocol Settings on.
inline constexpr UINT kEntryWizard = 5105;
inline constexpr UINT kProtocolWizard = 5106;
inline constexpr UINT kFunctionFileWizard = 5107;
inline constexpr UINT kSlotWizard = 5108;
inline constexpr UINT kExitWizard = 5109;
inline constexpr UINT kProtocolProperty = 5205;
inline constexpr UINT kFunctionFileProperty = 5206;
inline constexpr UINT kSlotProperty = 5207;
inline constexpr UINT kGenericModuleDialog = 5208;

inline constexpr DWORD kSlotHelp = 3000;
inline constexpr DWORD kPlaceholderHelp = 3001;
inline constexpr DWORD kProtocolHelp = 3002;
inline constexpr DWORD kFunctionFileHelp = 3003;

// Protocol Settings: each pair of radio buttons numbers its choice 0 and 1.
inline constexpr UINT kCrc = 5306;
inline constexpr UINT kBcc = 5307;
inline constexpr UINT kSwapGroup = 1015;
inline constexpr UINT kSwapYes = 1016;
inline constexpr UINT kSwapNo = 1017;
inline constexpr UINT kRequestLarge = 1022;
inline constexpr UINT kRequestSmall = 1023;

// Function File Options.
inline constexpr UINT kFunctionFileWrites = 1001;

// Slot Configuration and the generic module's dialog.
inline constexpr UINT kSlotList = 101;
inline constexpr UINT kModuleList = 103;
inline constexpr UINT kAddModule = 104;
inline constexpr UINT kRemoveModule = 105;
inline constexpr UINT kGenericInputWords = 1000;
inline constexpr UINT kGenericOutputWords = 1001;

inline constexpr ab_pccc::pages::SlcSlotPageIds kSlotIds{.moduleLabel = 0xFFFF,
                                                         .moduleList = kModuleList,
                                                         .addModule = kAddModule,
                                                         .removeModule = kRemoveModule,
                                                         .slotList = kSlotList,
                                                         .genericDialog = kGenericModuleDialog,
                                                         .genericInputWords = kGenericInputWords,
                                                         .genericOutputWords = kGenericOutputWords};

}  // namespace nx::serlink::pages
