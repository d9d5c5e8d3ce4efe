// Dialog, control and help IDs of the driver's pages.
#pragma once

#include "drivers/ab_pccc/common/pages/slc_slot_controls.h"
#include "platform/win/types.h"

namespace nx::cipnet::pages {

// The device pages by page index: wizard and property templates, help contexts.
inline constexpr UINT kEntryWizard = 22000;
// Both forms of a page share the last digit: page 1 is 22001 in the wizard and 21001 on the
// property sheet. A page added here needs an ID in both series.
inline constexpr UINT kLogixCommWizard = 22001;
inline constexpr UINT kLogixOptionsWizard = 22002;
inline constexpr UINT kLogixDatabaseWizard = 22003;
inline constexpr UINT kGatewayCommWizard = 22004;
inline constexpr UINT kSlcSlotWizard = 22005;
inline constexpr UINT kExitWizard = 22006;
inline constexpr UINT kEntryProperty = 21000;
inline constexpr UINT kLogixCommProperty = 21001;
inline constexpr UINT kLogixOptionsProperty = 21002;
inline constexpr UINT kLogixDatabaseProperty = 21003;
inline constexpr UINT kGatewayCommProperty = 21004;
inline constexpr UINT kSlcSlotProperty = 21005;
inline constexpr UINT kExitProperty = 21006;
// The IDs from here on belong to dialogs opened from a page, so they have no counterpart in the
// property series.
inline constexpr UINT kDatabaseOptionsDialog = 22009;
inline constexpr UINT kDatabaseFilteringDialog = 22010;
inline constexpr UINT kGenericModuleDialog = 5300;

// Help contexts do not follow the page index: the options page is page 2 but has context 3007,
// while the database page is page 3 with 3003. Derive none of them from a template ID.
inline constexpr DWORD kLogixCommHelp = 3001;
inline constexpr DWORD kLogixDatabaseHelp = 3003;
inline constexpr DWORD kSlcSlotHelp = 3004;
inline constexpr DWORD kGatewayCommHelp = 3005;
inline constexpr DWORD kRoutingHelp = 3006;
inline constexpr DWORD kLogixOptionsHelp = 3007;

// Controls of the device pages and dialogs.
inline constexpr UINT kLabel = 1001;
inline constexpr UINT kDefaultType = 1002;
// Several pages may use one control ID, because a control is looked up within its own dialog. The
// port and the transport appear on both the Logix and the gateway communications pages.
inline constexpr UINT kPort = 1003;
inline constexpr UINT kTransport = 1004;
inline constexpr UINT kGenericInputWords = 1005;
inline constexpr UINT kGenericOutputWords = 1006;
// Output only: the Logix communications page writes block size times 32 here.
inline constexpr UINT kBitElements = 1007;
inline constexpr UINT kBrowse = 1008;
inline constexpr UINT kArrayBlockSize = 1009;
inline constexpr UINT kProtocol = 1010;
inline constexpr UINT kWatchdog = 1012;
inline constexpr UINT kImportFile = 1013;
inline constexpr UINT kElementLimit = 1019;
inline constexpr UINT kImposeLimit = 1020;
inline constexpr UINT kDisplayDescriptions = 1021;
inline constexpr UINT kRequestSize = 1034;
// The four slot controls reach the shared slot editor through kSlcSlotIds below, not by these
// names.
inline constexpr UINT kSlotList = 1035;
inline constexpr UINT kModuleList = 1036;
inline constexpr UINT kAddModule = 1037;
inline constexpr UINT kRemoveModule = 1038;
inline constexpr UINT kBlockWrites = 1039;
// The two import methods form one radio group, so their controls must stay adjacent in the
// template.
inline constexpr UINT kFromDevice = 1041;
inline constexpr UINT kFromFile = 1042;
inline constexpr UINT kDatabaseOptions = 1044;
inline constexpr UINT kDatabaseFiltering = 1045;
inline constexpr UINT kLimitNames = 1047;
inline constexpr UINT kStatistics = 1058;
inline constexpr UINT kHierarchy = 1061;

// The SLC slot page's controls and the generic module's dialog.
inline constexpr ab_pccc::pages::SlcSlotPageIds kSlcSlotIds{.moduleLabel = kLabel,
                                                            .moduleList = kModuleList,
                                                            .addModule = kAddModule,
                                                            .removeModule = kRemoveModule,
                                                            .slotList = kSlotList,
                                                            .genericDialog = kGenericModuleDialog,
                                                            .genericInputWords = kGenericInputWords,
                                                            .genericOutputWords = kGenericOutputWords};

// The new-channel wizard's page of suggestions and its help link.
inline constexpr UINT kChannelWizard = 20331;
// A context in the driver's help file, requested when the link on the suggestions page is clicked.
inline constexpr DWORD kChannelHelp = 2000;
// Numbered among the device controls but placed on the channel page alone, so it only has to
// differ from the IDs there.
inline constexpr UINT kHelpLink = 1060;

}  // namespace nx::cipnet::pages
