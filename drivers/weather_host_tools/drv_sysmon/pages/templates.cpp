// The dialog templates of the system monitor's device pages and counter browse dialog.
#include "drivers/weather_host_tools/drv_sysmon/pages/page_ids.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/list_view_messages.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tree_view_messages.h"
#include "platform/ui/window_messages.h"

namespace nx::sysmon::pages {
namespace {

using nx::ui::ControlTemplate;
using nx::ui::DialogTemplate;

// Control rectangles in the tables are left, top, right, bottom, not position and size: the label
// {10, 10, 330, 70} ends 10 short of the page's width of 340.
constexpr SIZE kPageSize{340, 240};
// The usual id of a static control, -1 as a 16-bit value. Labels share it because no code needs to
// find them; the item count in the browse dialog changes, so it has an id of its own.
constexpr WORD kLabel = 0xFFFF;
constexpr DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP;
// ES_NUMBER keeps typing to digits but knows no range: 0 or 999 still gets in and is left to the
// page's check.
constexpr DWORD kEdit = ES_AUTOHSCROLL | ES_NUMBER | WS_TABSTOP | WS_BORDER;
// UDS_AUTOBUDDY takes the control just before the spin as its partner, so the edit must stay
// directly ahead of it in both settings tables. UDS_SETBUDDYINT then writes the spin's position
// into that edit.
constexpr DWORD kSpin = UDS_SETBUDDYINT | UDS_AUTOBUDDY | UDS_NOTHOUSANDS | UDS_ARROWKEYS;
// TVS_LINESATROOT is needed for the root item to get an expand button. TVS_SHOWSELALWAYS keeps the
// picked leaves visible when the focus moves to the Add button.
constexpr DWORD kTreeStyle =
    TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP;
// With LVS_OWNERDATA the control stores no rows: its owner has to set the item count and supply
// each row's text when asked.
constexpr DWORD kListStyle = LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP;

// The same in the wizard and the properties.
constexpr ControlTemplate kImportControls[] = {
    {WC_STATIC,
     kLabel,
     u"Select the performance counters of this computer that should become tags of this device. The tags are "
     u"generated once the device's channel runs.",
     0,
     {10, 10, 330, 70}},
    {WC_BUTTON, kSelectItemsButton, u"&Select import items...", kButton, {10, 80, 170, 104}},
};

constexpr ControlTemplate kSettingsWizardControls[] = {
    {WC_STATIC,
     kLabel,
     u"Select the number of tags to process in a single Query. A lower Query Size can reduce the amount of "
     u"resources used for larger projects.",
     0,
     {10, 10, 330, 70}},
    {WC_STATIC, kLabel, u"Query Size:", 0, {10, 84, 110, 102}},
    {WC_EDIT, kQuerySizeEdit, u"", kEdit, {112, 80, 172, 102}},
    {UPDOWN_CLASS, kQuerySizeSpin, u"", kSpin, {172, 80, 188, 102}},
};

// The ids match the wizard's table because CQuerySizePage serves both templates. Without the
// explanation the controls sit 68 higher, the edit at 12 instead of 80.
constexpr ControlTemplate kSettingsSheetControls[] = {
    {WC_STATIC, kLabel, u"Query Size:", 0, {10, 16, 110, 34}},
    {WC_EDIT, kQuerySizeEdit, u"", kEdit, {112, 12, 172, 34}},
    {UPDOWN_CLASS, kQuerySizeSpin, u"", kSpin, {172, 12, 188, 34}},
};

// Three columns: the tree up to 300, the buttons from 310 to 420, the list from 430 to 790.
// Widening one means moving those to its right and raising the width of 800 in kTemplates. The
// order of the entries is also the tab order.
constexpr ControlTemplate kBrowseControls[] = {
    {WC_STATIC, kLabel, u"Browsing", 0, {10, 8, 300, 26}},
    {WC_TREEVIEW, kTree, u"", kTreeStyle, {10, 28, 300, 380}},
    {WC_BUTTON, kAddButton, u"&Add >>", kButton, {310, 120, 420, 144}},
    {WC_BUTTON, kRemoveButton, u"<< &Remove", kButton, {310, 152, 420, 176}},
    {WC_BUTTON, kRemoveAllButton, u"<< Remove All", kButton, {310, 184, 420, 208}},
    {WC_BUTTON, kRefreshButton, u"Re&fresh", kButton, {310, 236, 420, 260}},
    {WC_LISTVIEW, kList, u"", kListStyle, {430, 28, 790, 380}},
    {WC_STATIC, kLabel, u"Item Count:", 0, {430, 392, 520, 410}},
    {WC_STATIC, kItemCount, u"0", 0, {522, 392, 600, 410}},
    {WC_BUTTON, IDOK, u"&OK", BS_DEFPUSHBUTTON | WS_TABSTOP, {520, 420, 600, 444}},
    {WC_BUTTON, IDCANCEL, u"&Cancel", kButton, {610, 420, 690, 444}},
    {WC_BUTTON, kHelpButton, u"&Help", kButton, {700, 420, 780, 444}},
};

// Only the first radio button is a tab stop; the arrow keys move between the two.
constexpr ControlTemplate kUserChoiceControls[] = {
    {WC_BUTTON, kLocalUserRadio, u"Use &Local User", BS_AUTORADIOBUTTON | WS_TABSTOP, {10, 10, 250, 30}},
    {WC_BUTTON, kSpecificUserRadio, u"Use &Specific User", BS_AUTORADIOBUTTON, {10, 36, 250, 56}},
    {WC_BUTTON, IDOK, u"&OK", BS_DEFPUSHBUTTON | WS_TABSTOP, {80, 70, 160, 94}},
    {WC_BUTTON, IDCANCEL, u"&Cancel", kButton, {170, 70, 250, 94}},
};

// The edit styles are spelled out because kEdit would bring in ES_NUMBER and allow only digits.
constexpr ControlTemplate kUserLoginControls[] = {
    {WC_STATIC, kLabel, u"&Username:", 0, {10, 14, 100, 32}},
    {WC_EDIT, kUserNameEdit, u"", ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER, {102, 10, 250, 32}},
    {WC_STATIC, kLabel, u"&Password:", 0, {10, 44, 100, 62}},
    {WC_EDIT, kPasswordEdit, u"", ES_AUTOHSCROLL | ES_PASSWORD | WS_TABSTOP | WS_BORDER, {102, 40, 250, 62}},
    {WC_BUTTON, IDOK, u"&OK", BS_DEFPUSHBUTTON | WS_TABSTOP, {80, 76, 160, 100}},
    {WC_BUTTON, IDCANCEL, u"&Cancel", kButton, {170, 76, 250, 100}},
};

// The ids are the ones the page constructors pass to their base class, a wizard and a sheet
// template for each page.
constexpr DialogTemplate kTemplates[] = {
    {kImportWizard, u"New Device - Import", kPageSize, kImportControls},
    {kImportSheet, u"Import", kPageSize, kImportControls},
    {kSettingsWizard, u"New Device - Settings", kPageSize, kSettingsWizardControls},
    {kSettingsSheet, u"Settings", kPageSize, kSettingsSheetControls},
    {kBrowseDialog, u"Select Items to Import", {800, 454}, kBrowseControls},
    {kUserChoiceDialog, u"User Information", {260, 104}, kUserChoiceControls},
    {kUserLoginDialog, u"User Information", {260, 110}, kUserLoginControls},
};
// A namespace-scope object, so its constructor receives the table during static initialisation,
// with no call from the pages.
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace
}  // namespace nx::sysmon::pages
