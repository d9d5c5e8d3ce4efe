// Dialog, control and help IDs of the card driver's pages.
#pragma once

#include "drivers/ab_pccc/common/pages/slc_slot_controls.h"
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

// The slot configuration page's controls and the generic module's dialog.
inline constexpr ab_pccc::pages::SlcSlotPageIds kSlotConfigIds{.moduleLabel = 0xFFFF,
                                                               .moduleList = kModuleList,
                                                               .addModule = kAddModule,
                                                               .removeModule = kRemoveModule,
                                                               .slotList = kSlotList,
                                                               .genericDialog = kGenericModuleDialog,
                                                               .genericInputWords = kGenericInputWords,
                                                               .genericOutputWords = kGenericOutputWords};

// The channel's Interface Card page.
inline constexpr UINT kInterfaceCardProperty = 30346;
inline constexpr DWORD kChannelHelp = 3013;

inline constexpr UINT kCardType = 1010;
inline constexpr UINT kNetwork = 1011;
inline constexpr UINT kStation = 1012;
inline constexpr UINT kBaudRate = 1013;
inline constexpr UINT kField1 = 1018;
inline constexpr UINT kField2 = 1019;
inline constexpr UINT kField3 = 1020;
inline constexpr UINT kCardTypeLabel = 1021;
inline constexpr UINT kNetworkLabel = 1022;
inline constexpr UINT kStationLabel = 1023;
inline constexpr UINT kBaudRateLabel = 1024;
inline constexpr UINT kField3Label = 1025;
inline constexpr UINT kField2Label = 1026;
inline constexpr UINT kField1Label = 1027;

// The new-channel wizard's pages, in page-index order, and their controls.
inline constexpr UINT kWizardType = 20346;
inline constexpr UINT kWizardNetwork = 20347;
inline constexpr UINT kWizardStation = 20348;
inline constexpr UINT kWizardBaud = 20349;
inline constexpr UINT kWizardMemory = 20350;
inline constexpr UINT kWizardIoPort = 20351;
inline constexpr UINT kWizardInterrupt = 20352;
inline constexpr UINT kWizardPciInstance = 20353;
inline constexpr UINT kWizardPktxChannel = 20354;
inline constexpr UINT kWizardEnd = 20355;

inline constexpr UINT kWizardTypeList = 1010;
inline constexpr UINT kWizardNetworkList = 1011;
inline constexpr UINT kWizardStationEdit = 1012;
inline constexpr UINT kWizardBaudList = 1013;
inline constexpr UINT kWizardMemoryList = 1014;
inline constexpr UINT kWizardIoPortList = 1015;
inline constexpr UINT kWizardInterruptList = 1016;
inline constexpr UINT kWizardPktxChannelList = 1017;
inline constexpr UINT kWizardPciInstanceList = 1033;
inline constexpr UINT kWizardStationLabel = 1034;

}  // namespace nx::cardnet::pages
