// The dialog templates of the driver's pages and module dialogs, and the texts only they use.
#include "drivers/modbus/common/pages/page_controls.h"
#include "drivers/modbus/drv_wago_tcp/pages/page_ids.h"
#include "platform/resources/string_table.h"
#include "platform/ui/list_view_messages.h"
#include "platform/ui/message_box.h"

namespace nx::wago::pages {
namespace {

using modbus_pages::kCheckBox;
using modbus_pages::kNumberEdit;
using modbus_pages::kPageSize;
using nx::ui::ControlTemplate;
using nx::ui::DialogTemplate;

constexpr DWORD kList = CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL;
constexpr DWORD kListBox = LBS_NOTIFY | WS_TABSTOP | WS_VSCROLL | WS_BORDER;
constexpr DWORD kPushButton = BS_PUSHBUTTON | WS_TABSTOP;
constexpr SIZE kDialogSize{300, 260};

constexpr ControlTemplate kTcpIpControls[] = {
    {WC_STATIC, 0xFFFF, u"Port:", 0, {10, 12, 150, 30}},
    {WC_EDIT, kPort, u"", kNumberEdit, {160, 10, 240, 32}},
};

constexpr ControlTemplate kTcpIpWizardControls[] = {
    {WC_STATIC,
     0xFFFF,
     u"Specify the TCP/IP port this device will be using.  Valid ports for this device are 0 to 65535. The default "
     u"port is 502.",
     0,
     {10, 10, 330, 60}},
    {WC_STATIC, 0xFFFF, u"Port:", 0, {10, 72, 150, 90}},
    {WC_EDIT, kPort, u"", kNumberEdit, {160, 70, 240, 92}},
};

constexpr auto kBlockControls =
    modbus_pages::Join(modbus_pages::kBlockSizeLabels, modbus_pages::BlockSizeControls(kBlockSizeIds));

constexpr ControlTemplate kSlotControls[] = {
    {WC_LISTVIEW, kSlotList, u"", LVS_REPORT | LVS_SHOWSELALWAYS | WS_TABSTOP | WS_BORDER, {10, 10, 200, 230}},
    {WC_STATIC, 0xFFFF, u"Available Modules", 0, {210, 10, 330, 28}},
    {WC_LISTBOX, kModuleList, u"", kListBox, {210, 30, 330, 190}},
    {WC_BUTTON, kAddModule, u"&Add", kPushButton, {210, 200, 265, 222}},
    {WC_BUTTON, kRemoveModule, u"&Remove", kPushButton, {275, 200, 330, 222}},
};

constexpr ControlTemplate kGenericControls[] = {
    {WC_STATIC, 0xFFFF, u"Digital inputs:", 0, {10, 12, 150, 30}},
    {WC_EDIT, kDigitalInputs, u"", kNumberEdit, {160, 10, 220, 32}},
    {WC_STATIC, 0xFFFF, u"Digital outputs:", 0, {10, 42, 150, 60}},
    {WC_EDIT, kDigitalOutputs, u"", kNumberEdit, {160, 40, 220, 62}},
    {WC_STATIC, 0xFFFF, u"Analog inputs:", 0, {10, 72, 150, 90}},
    {WC_EDIT, kAnalogInputs, u"", kNumberEdit, {160, 70, 220, 92}},
    {WC_COMBOBOX, kInputType, u"", kList, {225, 70, 290, 160}},
    {WC_STATIC, 0xFFFF, u"Analog outputs:", 0, {10, 102, 150, 120}},
    {WC_EDIT, kAnalogOutputs, u"", kNumberEdit, {160, 100, 220, 122}},
    {WC_COMBOBOX, kOutputType, u"", kList, {225, 100, 290, 190}},
    {WC_BUTTON, kSiemensFormat, u"Analog channels use &Siemens format", kCheckBox, {10, 132, 290, 150}},
    {WC_STATIC, 0xFFFF, u"Number of Cont/Stat &Bytes:", 0, {10, 162, 150, 180}},
    {WC_EDIT, kControlStatusBytes, u"", kNumberEdit, {160, 160, 220, 182}},
    {WC_BUTTON, IDOK, u"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, {120, 222, 200, 246}},
    {WC_BUTTON, IDCANCEL, u"Cancel", kPushButton, {210, 222, 290, 246}},
};

constexpr ControlTemplate kSpacerControls[] = {
    {WC_STATIC, 0xFFFF, u"Digital inputs:", 0, {10, 12, 150, 30}},
    {WC_EDIT, kSpacerInputs, u"", kNumberEdit, {160, 10, 200, 32}},
    {WC_STATIC, 0xFFFF, u"Digital outputs:", 0, {10, 42, 150, 60}},
    {WC_EDIT, kSpacerOutputs, u"", kNumberEdit, {160, 40, 200, 62}},
    {WC_BUTTON, IDOK, u"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, {120, 222, 200, 246}},
    {WC_BUTTON, IDCANCEL, u"Cancel", kPushButton, {210, 222, 290, 246}},
};

constexpr ControlTemplate kSerialControls[] = {
    {WC_BUTTON, kWordTags, u"&Autogenerate as WORD tags", kCheckBox, {10, 10, 290, 28}},
    {WC_BUTTON, IDOK, u"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, {120, 222, 200, 246}},
    {WC_BUTTON, IDCANCEL, u"Cancel", kPushButton, {210, 222, 290, 246}},
};

constexpr DialogTemplate kTemplates[] = {
    {kTcpIpProperty, u"TCP/IP", kPageSize, kTcpIpControls},
    {kTcpIpWizard, u"New Device - TCP/IP", kPageSize, kTcpIpWizardControls},
    {kBlocksProperty, u"Blocks", kPageSize, kBlockControls},
    {kBlocksWizard, u"New Device - Block Sizes", kPageSize, kBlockControls},
    {kSlotsProperty, u"Slot Configuration", kPageSize, kSlotControls},
    {kSlotsWizard, u"New Device - Slot Configuration", kPageSize, kSlotControls},
    {kGenericDialog, u"Generic Module Configuration", kDialogSize, kGenericControls},
    {kSpacerDialog, u"Binary Spacer Module Configuration", kDialogSize, kSpacerControls},
    {kSerialDialog, u"Serial Interface Module Configuration", kDialogSize, kSerialControls},
};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

constexpr nx::resources::StringEntry kPageStrings[] = {
    {kEnterChannels, u"Enter a number of input or output channels."},
    {kEnterGenericChannels, u"Enter a number of input or output channels."},
    {kSpacerCount, u"Please enter 2, 4, 6 or 8."},
    {kSpacerBothWays, u"A binary spacer can not contain both inputs and outputs."},
};
const nx::resources::StringTableRegistrar kPageStringTable{kPageStrings};

}  // namespace
}  // namespace nx::wago::pages
