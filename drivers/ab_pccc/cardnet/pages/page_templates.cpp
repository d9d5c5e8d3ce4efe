// The dialog templates of the driver's pages.
#include "drivers/ab_pccc/cardnet/pages/page_ids.h"
#include "drivers/kit/pages/page_controls.h"
#include "platform/ui/list_view_messages.h"
#include "platform/ui/message_box.h"

namespace nx::cardnet::pages {
namespace {

using nx::kit::pages::kNumberEdit;
using nx::kit::pages::kPageSize;
using nx::ui::ControlTemplate;
using nx::ui::DialogTemplate;

constexpr ControlTemplate kRequestSizeControls[] = {
    {WC_STATIC, 0xFFFF, u"Request Size:", 0, {10, 12, 120, 30}},
    {WC_COMBOBOX, kRequestSize, u"", CBS_DROPDOWN | WS_TABSTOP | WS_VSCROLL, {130, 10, 220, 110}},
};

constexpr ControlTemplate kSlotConfigControls[] = {
    {WC_STATIC, 0xFFFF, u"Available Modules", 0, {10, 6, 170, 22}},
    {WC_LISTBOX, kModuleList, u"", LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP | WS_BORDER, {10, 24, 170, 200}},
    {WC_BUTTON, kAddModule, u"&Add", BS_PUSHBUTTON | WS_TABSTOP, {10, 206, 85, 230}},
    {WC_BUTTON, kRemoveModule, u"&Remove", BS_PUSHBUTTON | WS_TABSTOP, {95, 206, 170, 230}},
    {WC_LISTVIEW,
     kSlotList,
     u"",
     LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_TABSTOP | WS_BORDER,
     {180, 6, 330, 230}},
};

constexpr ControlTemplate kGenericModuleControls[] = {
    {WC_STATIC, 0xFFFF, u"&Input words:", 0, {10, 12, 110, 30}},
    {WC_EDIT, kGenericInputWords, u"0", kNumberEdit, {120, 10, 180, 32}},
    {WC_STATIC, 0xFFFF, u"&Output words:", 0, {10, 42, 110, 60}},
    {WC_EDIT, kGenericOutputWords, u"0", kNumberEdit, {120, 40, 180, 62}},
    {WC_BUTTON, IDOK, u"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, {30, 76, 100, 98}},
    {WC_BUTTON, IDCANCEL, u"Cancel", BS_PUSHBUTTON | WS_TABSTOP, {110, 76, 180, 98}},
};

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

constexpr DialogTemplate kTemplates[] = {
    {kInterfaceCardProperty, u"Interface Card", kPageSize, kInterfaceCardControls},
    {kRequestSizeWizard, u"New Device - Communications Parameters", kPageSize, kRequestSizeControls},
    {kRequestSizeProperty, u"Communications Parameters", kPageSize, kRequestSizeControls},
    {kSlotConfigWizard, u"New Device - Slot Configuration", kPageSize, kSlotConfigControls},
    {kSlotConfigProperty, u"Slot Configuration", kPageSize, kSlotConfigControls},
    {kDeviceWizardEnd, u"", kPageSize, {}},
    {kGenericModuleDialog, u"Generic Module", {190, 108}, kGenericModuleControls},
};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace
}  // namespace nx::cardnet::pages
