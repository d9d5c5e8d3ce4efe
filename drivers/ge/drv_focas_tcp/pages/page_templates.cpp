// The dialog templates of the driver's pages and dialog, and the texts only they use.
#include "drivers/ge/drv_focas_tcp/pages/page_ids.h"
#include "drivers/kit/pages/page_controls.h"
#include "platform/resources/string_table.h"
#include "platform/ui/list_view_messages.h"
#include "platform/ui/message_box.h"

namespace nx::focas_tcp::pages {
namespace {

using kit::pages::kCheckBox;
using kit::pages::kNumberEdit;
using kit::pages::kPageSize;
using nx::ui::ControlTemplate;
using nx::ui::DialogTemplate;

// Has no CBS_SORT, so items keep the order in which they are added. The pages treat list positions
// as indexes and area codes, and sorting would select wrong values.
constexpr DWORD kList = CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL;
constexpr DWORD kPushButton = BS_PUSHBUTTON | WS_TABSTOP;
constexpr SIZE kDialogSize{300, 170};

// The labels share the ID 0xFFFF because no code addresses them. Each stands directly before its
// control, so its access key moves the focus there. The height of a combo box, here 40 to 140,
// includes its dropped list.
constexpr ControlTemplate kCommControls[] = {
    {WC_STATIC, 0xFFFF, u"&TCP/IP port:", 0, {10, 12, 150, 30}},
    {WC_EDIT, kPort, u"", kNumberEdit, {160, 10, 230, 32}},
    {WC_STATIC, 0xFFFF, u"Maximum &request size:", 0, {10, 42, 150, 60}},
    {WC_COMBOBOX, kRequestSize, u"", kList, {160, 40, 230, 140}},
};

constexpr ControlTemplate kUnsolicitedControls[] = {
    {WC_BUTTON, kSlaveDevice, u"&Slave Device", kCheckBox, {10, 10, 330, 28}},
    {WC_STATIC, 0xFFFF, u"Unsolicited message server &port:", 0, {10, 42, 200, 60}},
    {WC_EDIT, kServerPort, u"", kNumberEdit, {210, 40, 270, 62}},
    {WC_STATIC, 0xFFFF, u"Transfer control memory &type:", 0, {10, 72, 200, 90}},
    {WC_COMBOBOX, kMemoryType, u"", kList, {210, 70, 270, 130}},
    {WC_STATIC, 0xFFFF, u"Transfer control start &address:", 0, {10, 102, 200, 120}},
    {WC_EDIT, kStartAddress, u"", kNumberEdit, {210, 100, 270, 122}},
    {WC_STATIC, 0xFFFF, u"Message r&etries:", 0, {10, 132, 200, 150}},
    {WC_EDIT, kRetries, u"", kNumberEdit, {210, 130, 270, 152}},
    {WC_STATIC, 0xFFFF, u"Message t&imeout (s):", 0, {10, 162, 200, 180}},
    {WC_EDIT, kTimeout, u"", kNumberEdit, {210, 160, 270, 182}},
    {WC_STATIC, 0xFFFF, u"Message a&live time (s):", 0, {10, 192, 200, 210}},
    {WC_EDIT, kAliveTime, u"", kNumberEdit, {210, 190, 270, 212}},
};

// Without LVS_SINGLESEL several rows can be selected, which Remove handles in one go.
// LVS_SHOWSELALWAYS keeps the selection visible when the focus moves to a button.
constexpr ControlTemplate kDataAreaControls[] = {
    {WC_LISTVIEW, kAreaList, u"", LVS_REPORT | LVS_SHOWSELALWAYS | WS_TABSTOP | WS_BORDER, {10, 10, 240, 200}},
    {WC_BUTTON, kAddArea, u"&Add", kPushButton, {250, 10, 330, 34}},
    {WC_BUTTON, kEditArea, u"&Edit", kPushButton, {250, 40, 330, 64}},
    {WC_BUTTON, kRemoveArea, u"&Remove", kPushButton, {250, 70, 330, 94}},
};

// OK and Cancel use the standard IDs, so the dialog's default handling ends it and DoModal returns
// IDOK only for an accepted area.
constexpr ControlTemplate kDataAreaDialogControls[] = {
    {WC_STATIC, 0xFFFF, u"PMC address &type:", 0, {10, 12, 140, 30}},
    {WC_COMBOBOX, kAreaType, u"", kList, {150, 10, 220, 160}},
    {WC_STATIC, 0xFFFF, u"&Start address:", 0, {10, 42, 140, 60}},
    {WC_EDIT, kAreaStart, u"", kNumberEdit, {150, 40, 220, 62}},
    {WC_STATIC, 0xFFFF, u"&End address:", 0, {10, 72, 140, 90}},
    {WC_EDIT, kAreaEnd, u"", kNumberEdit, {150, 70, 220, 92}},
    {WC_BUTTON, IDOK, u"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, {20, 130, 100, 154}},
    {WC_BUTTON, IDCANCEL, u"Cancel", kPushButton, {110, 130, 190, 154}},
    {WC_BUTTON, kAreaHelp, u"Help", kPushButton, {200, 130, 280, 154}},
};

// The property and wizard forms of a page share one control array, so a single page class serves
// both and they differ only in ID and title.
constexpr DialogTemplate kTemplates[] = {
    {kCommProperty, u"Communications Parameters", kPageSize, kCommControls},
    {kCommWizard, u"New Device - Communications Parameters", kPageSize, kCommControls},
    {kUnsolicitedProperty, u"Unsolicited Transfer Control", kPageSize, kUnsolicitedControls},
    {kUnsolicitedWizard, u"New Device - Unsolicited Transfer Control", kPageSize, kUnsolicitedControls},
    {kDataAreasProperty, u"Unsolicited Data Areas", kPageSize, kDataAreaControls},
    {kDataAreasWizard, u"New Device - Unsolicited Data Areas", kPageSize, kDataAreaControls},
    {kDataAreaDialog, u"Unsolicited Data Area Configuration", kDialogSize, kDataAreaDialogControls},
};
// Registers the templates when this module's static objects are constructed. The table is
// constexpr, so it is ready by then.
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

// The placeholders must match the arguments at the calls in type and order: the area number and
// then its maximum for the size message, and one string of channel and device name for the address
// message.
constexpr nx::resources::StringEntry kPageStrings[] = {
    {kColumnArea, u"Area"},
    {kColumnType, u"Type"},
    {kColumnStart, u"Start"},
    {kColumnEnd, u"End"},
    {kEndBeforeStart, u"End address can not be less than start address."},
    {kAreaTooLarge, u"Maximum size of area %d is %d bytes."},
    {kTimeoutBelowAliveTime, u"Timeout must be greater than alive time."},
    {kNoUnsolicitedLibrary,
     u"Installed version of GE Focas Data Window Library does not support unsolicited communication."},
    {kSlaveAddressUsed, u"The slave device '%s' already uses this IP."},
};
const nx::resources::StringTableRegistrar kPageStringTable{kPageStrings};

}  // namespace
}  // namespace nx::focas_tcp::pages
