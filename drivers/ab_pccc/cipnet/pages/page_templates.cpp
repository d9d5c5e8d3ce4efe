// The dialog templates of the driver's pages: each device page in its wizard form (with the
// wizard's caption) and its property form (the transport list, which offers TCP/IP alone, is
// kept hidden), the two database dialogs, the generic module's
// dialog and the new-channel wizard's page of suggestions.
#include "drivers/ab_pccc/cipnet/pages/page_ids.h"
#include "drivers/kit/pages/page_controls.h"
#include "platform/ui/message_box.h"

namespace nx::cipnet::pages {
namespace {

using nx::kit::pages::kCheckBox;
using nx::kit::pages::kNumberEdit;
using nx::kit::pages::kPageSize;
using nx::ui::ControlTemplate;
using nx::ui::DialogTemplate;

// The drop-down list style has no edit field, so the user can only pick a listed text. That suits
// the pages, which exchange these lists by exact text.
constexpr DWORD kList = CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL;
// Without a tab stop and disabled, so the keyboard cannot reach the control even though it exists
// for the data exchange.
constexpr DWORD kHiddenList = CBS_DROPDOWNLIST | WS_DISABLED;

// Each rectangle gives left, top, right and bottom. A combo box's bottom edge includes its dropped
// list, which is why the watchdog's reaches 170 and overlaps the row below. A label stands
// directly before its control because its & shortcut moves the focus to the next control that can
// take it. Labels use the ID 0xFFFF, as no code looks them up. The closing true marks the hidden
// transport row.
constexpr ControlTemplate kLogixCommControls[] = {
    {WC_STATIC, 0xFFFF, u"Protocol:", 0, {10, 12, 150, 30}, true},
    {WC_COMBOBOX, kTransport, u"", kHiddenList, {160, 10, 260, 80}, true},
    {WC_STATIC, 0xFFFF, u"&Port Number:", 0, {10, 42, 150, 60}},
    {WC_EDIT, kPort, u"", kNumberEdit, {160, 40, 230, 62}},
    {WC_STATIC, 0xFFFF, u"&Inactivity Watchdog", 0, {10, 72, 150, 90}},
    {WC_COMBOBOX, kWatchdog, u"", kList, {160, 70, 230, 170}},
    {WC_STATIC, 0xFFFF, u"Seconds", 0, {236, 72, 330, 90}},
    {WC_STATIC, 0xFFFF, u"&Array Block Size:", 0, {10, 102, 150, 120}},
    {WC_COMBOBOX, kArrayBlockSize, u"", kList, {160, 100, 230, 220}},
    {WC_STATIC, 0xFFFF, u"Elements", 0, {236, 102, 330, 120}},
    {WC_EDIT, kBitElements, u"", ES_READONLY | WS_DISABLED | WS_BORDER, {160, 130, 230, 152}},
    {WC_STATIC, 0xFFFF, u"Bit Elements", 0, {236, 132, 330, 150}},
};

// The group boxes only draw a frame and caption; their rectangles have to enclose the controls
// listed after them. The first spans 4 to 110 vertically, which holds the type list's closed field
// at 28 and the check box ending at 84.
constexpr ControlTemplate kLogixOptionsControls[] = {
    {WC_BUTTON, 0xFFFF, u"Project Options", BS_GROUPBOX, {6, 4, 334, 110}},
    {WC_STATIC, 0xFFFF, u"&Default Type:", 0, {16, 30, 150, 48}},
    {WC_COMBOBOX, kDefaultType, u"", kList, {160, 28, 300, 200}},
    {WC_BUTTON, kStatistics, u"Enable Performance &Statistics", kCheckBox, {16, 64, 320, 84}},
    {WC_BUTTON, 0xFFFF, u"Protocol Options", BS_GROUPBOX, {6, 120, 334, 190}},
    {WC_STATIC, 0xFFFF, u"&Protocol Type:", 0, {16, 146, 150, 164}},
    {WC_COMBOBOX, kProtocol, u"", kList, {160, 144, 320, 230}},
};

// WS_GROUP on the first radio button starts the group that the second one joins, so choosing one
// clears the other. The second therefore carries neither WS_GROUP nor a tab stop of its own: the
// arrow keys move between them. The edit box scrolls sideways, because a file path can be longer
// than the field.
constexpr ControlTemplate kLogixDatabaseControls[] = {
    {WC_BUTTON, 0xFFFF, u"Database Import Method", BS_GROUPBOX, {6, 4, 334, 150}},
    {WC_BUTTON,
     kFromDevice,
     u"Create tag database from &device",
     BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP,
     {16, 24, 320, 42}},
    {WC_BUTTON, kFromFile, u"Create tag database from &import file", BS_AUTORADIOBUTTON, {16, 46, 320, 64}},
    {WC_STATIC, 0xFFFF, u"&Tag Import File:", 0, {16, 74, 150, 92}},
    {WC_EDIT, kImportFile, u"", ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER, {16, 94, 290, 116}},
    {WC_BUTTON, kBrowse, u"...", BS_PUSHBUTTON | WS_TABSTOP, {296, 94, 324, 116}},
    {WC_BUTTON, kDisplayDescriptions, u"Display D&escriptions?", kCheckBox, {16, 122, 320, 142}},
    {WC_BUTTON, kDatabaseOptions, u"&Options", BS_PUSHBUTTON | WS_TABSTOP, {16, 170, 120, 194}},
    {WC_BUTTON, kDatabaseFiltering, u"&Filtering", BS_PUSHBUTTON | WS_TABSTOP, {130, 170, 234, 194}},
};

// Uses the same IDs for port and transport as the Logix communications page, with the same hidden
// transport row. The block-write text is too long for one line, so that check box adds
// BS_MULTILINE and a taller rectangle.
constexpr ControlTemplate kGatewayCommControls[] = {
    {WC_STATIC, 0xFFFF, u"Protocol:", 0, {10, 12, 150, 30}, true},
    {WC_COMBOBOX, kTransport, u"", kHiddenList, {160, 10, 260, 80}, true},
    {WC_STATIC, 0xFFFF, u"CL ENET &Port Number:", 0, {10, 42, 150, 60}},
    {WC_EDIT, kPort, u"", kNumberEdit, {160, 40, 230, 62}},
    {WC_STATIC, 0xFFFF, u"&Request Size:", 0, {10, 72, 150, 90}},
    {WC_COMBOBOX, kRequestSize, u"", kList, {160, 70, 230, 170}},
    {WC_STATIC, 0xFFFF, u"Bytes", 0, {236, 72, 330, 90}},
    {WC_BUTTON,
     kBlockWrites,
     u"Perform Block Writes for Function Files supporting Block Writes.",
     kCheckBox | BS_MULTILINE,
     {10, 104, 330, 140}},
};

// Built at compile time from the shared slot page layout and this driver's IDs. The modules are
// ordered by name, so a list position says nothing about a module's catalogue number.
constexpr auto kSlcSlotControls = ab_pccc::pages::SlcSlotControls(kSlcSlotIds, ab_pccc::pages::ModuleOrder::kByName);

// OK and Cancel use the standard IDs, which dialog handling treats as accept and dismiss, and OK
// is the default button for the Enter key. The hierarchy list is sized for its two entries.
constexpr ControlTemplate kDatabaseOptionsControls[] = {
    {WC_STATIC,
     0xFFFF,
     u"Previous Server versions restricted tag and group names to 31 characters.  Select the following option to "
     u"maintain this restriction for database creation.",
     0,
     {10, 6, 330, 46}},
    {WC_BUTTON, kLimitNames, u"&Limit Tag/Group Names to 31 Characters?", kCheckBox, {10, 50, 330, 70}},
    {WC_STATIC,
     0xFFFF,
     u"Select \"Condensed\" for a group/tag hierarchy based on the tag's address.  Select \"Expanded\" for a "
     u"group/tag hierarchy similar to RSLogix 5000.  \"Allow automatically generated subgroups\" must be enabled.",
     0,
     {10, 80, 330, 130}},
    {WC_STATIC, 0xFFFF, u"Tag Hierarchy:", 0, {10, 142, 120, 160}},
    {WC_COMBOBOX, kHierarchy, u"", kList, {130, 140, 260, 200}},
    {WC_BUTTON, IDOK, u"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, {150, 176, 230, 198}},
    {WC_BUTTON, IDCANCEL, u"Cancel", BS_PUSHBUTTON | WS_TABSTOP, {240, 176, 320, 198}},
};

// The limit's edit box follows its label directly, so the label's shortcut lands in it. The
// buttons end at 152, inside the dialog's height of 160; moving them down means enlarging the size
// in the table below.
constexpr ControlTemplate kDatabaseFilteringControls[] = {
    {WC_STATIC,
     0xFFFF,
     u"If the controller project or L5K file contains large arrays, a limit can be placed on how many elements are "
     u"generated for the array.  The element count specified applies to all dimensions.",
     0,
     {10, 6, 330, 56}},
    {WC_BUTTON, kImposeLimit, u"&Impose Array Element Count Limit?", kCheckBox, {10, 62, 330, 82}},
    {WC_STATIC, 0xFFFF, u"&Element Count Limit", 0, {10, 94, 150, 112}},
    {WC_EDIT, kElementLimit, u"", kNumberEdit, {160, 92, 230, 114}},
    {WC_BUTTON, IDOK, u"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, {150, 130, 230, 152}},
    {WC_BUTTON, IDCANCEL, u"Cancel", BS_PUSHBUTTON | WS_TABSTOP, {240, 130, 320, 152}},
};

// Takes the same ID set as the slot page, so the editor that opens this dialog finds its two
// word-count fields under the IDs it was given.
constexpr auto kGenericModuleControls = ab_pccc::pages::GenericModuleControls(kSlcSlotIds);

// The link is a plain static control with an ID of its own, the only one here that code looks up.
// The blank lines between the suggestions are part of the text, so the tall rectangle from 52 to
// 196 must hold them as well.
constexpr ControlTemplate kChannelWizardControls[] = {
    {WC_STATIC,
     0xFFFF,
     u"To achieve maximum performance, there are a number of optimizations that must be employed when designing "
     u"your server and controller application:",
     0,
     {10, 6, 330, 46}},
    {WC_STATIC,
     0xFFFF,
     u"- Establish multiple connections with a single device by referencing this device from multiple "
     u"channels\n\n- Select the proper Protocol Mode\n\n- Alias sub-structures\n\n- Select the proper SOTS\n\n- Use "
     u"Logix Arrays whenever possible.",
     0,
     {10, 52, 330, 196}},
    {WC_STATIC, kHelpLink, u"Click Here For More Information", 0, {10, 206, 330, 224}},
};

// The two forms of a page point to one control array and differ in ID and caption alone, so a
// change to a control reaches both the wizard and the property sheet. The entry and exit pages
// have no controls or caption: they are stations the wizard passes through. The wizard captions
// are full window titles, while the shorter property captions serve as tab texts. A new page needs
// its row here as well as its ID.
constexpr DialogTemplate kTemplates[] = {
    {kEntryWizard, u"", kPageSize, {}},
    {kEntryProperty, u"", kPageSize, {}},
    {kLogixCommWizard, u"New Device - Logix Communications Parameters", kPageSize, kLogixCommControls},
    {kLogixCommProperty, u"Logix Comm. Parameters", kPageSize, kLogixCommControls},
    {kLogixOptionsWizard, u"New Device - Logix Options", kPageSize, kLogixOptionsControls},
    {kLogixOptionsProperty, u"Logix Options", kPageSize, kLogixOptionsControls},
    {kLogixDatabaseWizard, u"New Device - Logix Database Settings", kPageSize, kLogixDatabaseControls},
    {kLogixDatabaseProperty, u"Logix Database Settings", kPageSize, kLogixDatabaseControls},
    {kGatewayCommWizard, u"New Device - ENI DF1/DH+/CN Gtwy Communications Parameters", kPageSize,
     kGatewayCommControls},
    {kGatewayCommProperty, u"ENI DF1/DH+/CN Gtwy Comm. Parameters", kPageSize, kGatewayCommControls},
    {kSlcSlotWizard, u"New Device - SLC Slot Configuration", kPageSize, kSlcSlotControls},
    {kSlcSlotProperty, u"SLC Slot Configuration", kPageSize, kSlcSlotControls},
    {kExitWizard, u"", kPageSize, {}},
    {kExitProperty, u"", kPageSize, {}},
    {kDatabaseOptionsDialog, u"Logix Database Options", {340, 206}, kDatabaseOptionsControls},
    {kDatabaseFilteringDialog, u"Logix Database Filtering", {340, 160}, kDatabaseFilteringControls},
    {kGenericModuleDialog, u"Generic Module", ab_pccc::pages::kGenericModuleSize, kGenericModuleControls},
    {kChannelWizard, u"New Channel - Optimization Suggestions", kPageSize, kChannelWizardControls},
};
// Registers the table while the module's static objects are constructed. Nothing refers to this
// object by name, yet without it the IDs above would have no registered templates.
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace
}  // namespace nx::cipnet::pages
