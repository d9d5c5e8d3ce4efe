// The dialog templates of the driver's pages.
#include "drivers/ab_pccc/cardnet/pages/page_ids.h"
#include "drivers/kit/pages/page_controls.h"

namespace nx::cardnet::pages {
namespace {

using nx::kit::pages::kPageSize;
using nx::ui::ControlTemplate;
using nx::ui::DialogTemplate;

constexpr ControlTemplate kRequestSizeControls[] = {
    {WC_STATIC, 0xFFFF, u"Request Size:", 0, {10, 12, 120, 30}},
    {WC_COMBOBOX, kRequestSize, u"", CBS_DROPDOWN | WS_TABSTOP | WS_VSCROLL, {130, 10, 220, 110}},
};

constexpr auto kSlotConfigControls =
    ab_pccc::pages::SlcSlotControls(kSlotConfigIds, ab_pccc::pages::ModuleOrder::kCatalogue);
constexpr auto kGenericModuleControls = ab_pccc::pages::GenericModuleControls(kSlotConfigIds);

constexpr DWORD kList = CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL;

constexpr ControlTemplate kInterfaceCardControls[] = {
    {WC_STATIC, kCardTypeLabel, u"Board Type:", 0, {10, 12, 150, 30}},
    {WC_COMBOBOX, kCardType, u"", kList, {160, 10, 300, 150}},
    {WC_STATIC, kNetworkLabel, u"Network:", 0, {10, 42, 150, 60}},
    {WC_COMBOBOX, kNetwork, u"", kList, {160, 40, 300, 120}},
    {WC_STATIC, kStationLabel, u"Station Address (oct):", 0, {10, 72, 150, 90}},
    {WC_EDIT, kStation, u"", ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER, {160, 70, 220, 92}},
    {WC_STATIC, kBaudRateLabel, u"Baud Rate:", 0, {10, 102, 150, 120}},
    {WC_COMBOBOX, kBaudRate, u"", kList, {160, 100, 300, 200}},
    {WC_STATIC, kField1Label, u"", 0, {10, 142, 150, 160}},
    {WC_COMBOBOX, kField1, u"", kList, {160, 140, 300, 230}},
    {WC_STATIC, kField2Label, u"", 0, {10, 172, 150, 190}},
    {WC_COMBOBOX, kField2, u"", kList, {160, 170, 300, 236}},
    {WC_STATIC, kField3Label, u"", 0, {10, 202, 150, 220}},
    {WC_COMBOBOX, kField3, u"", kList, {160, 200, 300, 236}},
};

// One list (or the station's edit) per wizard page.
constexpr ControlTemplate WizardList(UINT id) { return {WC_COMBOBOX, id, u"", kList, {160, 40, 300, 160}}; }

constexpr ControlTemplate kWizardTypeControls[] = {
    {WC_STATIC,
     0xFFFF,
     u"Supported cards include KT, KTX(D), PKTX, PKTX-D, PCMK/B, SST 5136-SD-ISA and SST 5136-SD-PCI.",
     0,
     {10, 6, 330, 34}},
    {WC_STATIC, 0xFFFF, u"Board Type:", 0, {10, 42, 150, 60}},
    WizardList(kWizardTypeList)};
constexpr ControlTemplate kWizardNetworkControls[] = {{WC_STATIC, 0xFFFF, u"Network:", 0, {10, 42, 150, 60}},
                                                      WizardList(kWizardNetworkList)};
constexpr ControlTemplate kWizardStationControls[] = {
    {WC_STATIC, kWizardStationLabel, u"Station Address (oct):", 0, {10, 42, 150, 60}},
    {WC_EDIT, kWizardStationEdit, u"", ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER, {160, 40, 220, 62}}};
constexpr ControlTemplate kWizardBaudControls[] = {{WC_STATIC, 0xFFFF, u"Baud Rate:", 0, {10, 42, 150, 60}},
                                                   WizardList(kWizardBaudList)};
constexpr ControlTemplate kWizardMemoryControls[] = {{WC_STATIC, 0xFFFF, u"Memory Address:", 0, {10, 42, 150, 60}},
                                                     WizardList(kWizardMemoryList)};
constexpr ControlTemplate kWizardIoPortControls[] = {{WC_STATIC, 0xFFFF, u"I/O Port Address:", 0, {10, 42, 150, 60}},
                                                     WizardList(kWizardIoPortList)};
constexpr ControlTemplate kWizardInterruptControls[] = {{WC_STATIC, 0xFFFF, u"Interrupt:", 0, {10, 42, 150, 60}},
                                                        WizardList(kWizardInterruptList)};
constexpr ControlTemplate kWizardPciInstanceControls[] = {
    {WC_STATIC, 0xFFFF, u"PCI Card Instance:", 0, {10, 42, 150, 60}}, WizardList(kWizardPciInstanceList)};
constexpr ControlTemplate kWizardPktxChannelControls[] = {{WC_STATIC, 0xFFFF, u"PKTX Channel:", 0, {10, 42, 150, 60}},
                                                          WizardList(kWizardPktxChannelList)};

constexpr DialogTemplate kTemplates[] = {
    {kWizardType, u"New Channel - Interface Card Configuration - Type", kPageSize, kWizardTypeControls},
    {kWizardNetwork, u"New Channel - Interface Card Configuration - Network", kPageSize, kWizardNetworkControls},
    {kWizardStation, u"New Channel - Interface Card Configuration - Station Address", kPageSize,
     kWizardStationControls},
    {kWizardBaud, u"New Channel - Interface Card Configuration - Baud Rate", kPageSize, kWizardBaudControls},
    {kWizardMemory, u"New Channel - Interface Card Configuration - Memory Address", kPageSize, kWizardMemoryControls},
    {kWizardIoPort, u"New Channel - Interface Card Configuration - I/O Port Address", kPageSize, kWizardIoPortControls},
    {kWizardInterrupt, u"New Channel - Interface Card Configuration - Interrupt", kPageSize, kWizardInterruptControls},
    {kWizardPciInstance, u"New Channel - Interface Card Configuration - PCI Instance ID", kPageSize,
     kWizardPciInstanceControls},
    {kWizardPktxChannel, u"New Channel - Interface Card Configuration - PCI Channel & ID", kPageSize,
     kWizardPktxChannelControls},
    {kWizardEnd, u"", kPageSize, {}},
    {kInterfaceCardProperty, u"Interface Card", kPageSize, kInterfaceCardControls},
    {kRequestSizeWizard, u"New Device - Communications Parameters", kPageSize, kRequestSizeControls},
    {kRequestSizeProperty, u"Communications Parameters", kPageSize, kRequestSizeControls},
    {kSlotConfigWizard, u"New Device - Slot Configuration", kPageSize, kSlotConfigControls},
    {kSlotConfigProperty, u"Slot Configuration", kPageSize, kSlotConfigControls},
    {kDeviceWizardEnd, u"", kPageSize, {}},
    {kGenericModuleDialog, u"Generic Module", ab_pccc::pages::kGenericModuleSize, kGenericModuleControls},
};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace
}  // namespace nx::cardnet::pages
